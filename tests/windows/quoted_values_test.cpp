// Every writer of a double-quoted profile value, each read back through the reader its own file
// uses: a value with a line break, one with a double quote, one with a leading blank and an
// empty one. A quote that is opened must be closed whatever the value holds, or the value reads
// back with the quote and without its end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mapview/view_mode_settings.h"
#include "platform/file_io.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"
#include "windows/auto_update_routines.h"
#include "windows/capture_geometry.h"
#include "windows/capture_settings_form.h"
#include "windows/remarks_file.h"

namespace vantorel {
namespace {

struct Value {
  const char* name;
  std::string text;
  std::string breaks_as_blanks;  // what a value whose file keeps no line break reads back
  std::string whole;             // what a capture template reads back: every line break one CR LF
};

const Value kValues[] = {
    {"line break", "line one\r\nline two\nthree", "line one  line two three", "line one\r\nline two\r\nthree"},
    {"quote", "say \"hi\" \"", "say \"hi\" \"", "say \"hi\" \""},
    {"leading blank", "  lead", "  lead", "  lead"},
    {"empty", "", "", ""},
};

// What a writer's file gives back for a value.
enum class ReadsBack {
  kBreaksAsBlanks,  // each CR and LF a blank
  kWhole,           // the capture templates keep their line breaks through their escapes
  kFlags,           // the "Result" flags: the value as the flag list it stands for
};

struct Writer {
  const char* name;
  std::function<bool(const std::string&)> write;
  std::function<std::string()> read;
  ReadsBack reads_back;
};

class QuotedValuesTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ASSERT_TRUE(MakeDirectoryPath(Path("Remarks")));
  }
  std::string Remarks() const { return Path("Remarks/Test.ini"); }
  static std::string Present() { return RemarksFilePath(kPresentRemarksFile); }

  // The lines the capture writes from the stored "TextA", joined again as the window shows them.
  static std::string CaptureLines() {
    std::string joined;
    for (const std::string& line : ExpandCaptureTemplate(ReadCaptureSettings().text_a, "", "")) {
      joined.append(joined.empty() ? "" : "\r\n").append(line);
    }
    return joined;
  }

  std::vector<Writer> Writers() const {
    const std::string remarks = Remarks();
    return {
        {"settings StormName", [](const std::string& t) { return WriteQuotedSetting("TempMemory", "StormName", t); },
         [] { return ReadSetting("TempMemory", "StormName", "(missing)"); }, ReadsBack::kBreaksAsBlanks},
        {"remark Text",
         [remarks](const std::string& t) {
           RemarkItem item;
           item.text = t;
           return WriteRemarkItem(remarks, "Alpha", item);
         },
         [remarks] { return ReadRemarkItem(remarks, "Alpha").text; }, ReadsBack::kBreaksAsBlanks},
        {"remark Position",
         [remarks](const std::string& t) {
           RemarkItem item;
           item.x = t;
           item.y = "5";
           return WriteRemarkItem(remarks, "Alpha", item);
         },
         [remarks] {
           const RemarkItem item = ReadRemarkItem(remarks, "Alpha");
           return item.y == "5" ? item.x : "(y lost: " + item.y + ")";
         },
         ReadsBack::kBreaksAsBlanks},
        {"remark Draw",
         [remarks](const std::string& t) {
           return WriteRemarkNames(remarks, {t, "B"});
         },
         [remarks] {
           std::vector<std::string> names = ReadRemarkNames(remarks);
           if (names.empty() || names.back() != "B") return std::string("(list damaged)");
           names.pop_back();  // an empty name is dropped on reading
           return names.empty() ? std::string() : names.size() == 1 ? names[0] : std::string("(split)");
         },
         ReadsBack::kBreaksAsBlanks},
        {"Present.ini Time1",
         [](const std::string& t) {
           StormLabel label;
           label.text = t;
           return WritePresentLabel(1, label);
         },
         [] { return ReadRemarkItem(Present(), "Time1").text; }, ReadsBack::kBreaksAsBlanks},
        {"Present.ini Time", [](const std::string& t) { return WritePresentTime(t, 0); },
         [] { return ReadRemarkItem(Present(), "Time").text; }, ReadsBack::kBreaksAsBlanks},
        {"view mode Result",
         [](const std::string& t) {
           ViewModeSettings s = ReadViewModeSettings(SettingsPath());
           s.result = t;
           return WriteViewModeSettings(SettingsPath(), s);
         },
         [] { return ReadViewModeSettings(SettingsPath()).result; }, ReadsBack::kFlags},
        {"capture TextA, window",
         [](const std::string& t) {
           TrackCapturePage page = LoadTrackCapturePage();
           page.text = t;
           page.draw_text = true;
           return SaveTrackCapturePage(page).written;
         },
         [] { return LoadTrackCapturePage().text; }, ReadsBack::kWhole},
        // What the row above wrote, as the capture reads it.
        {"capture TextA, capture", nullptr, [] { return CaptureLines(); }, ReadsBack::kWhole},
        {"capture TextB, window",
         [](const std::string& t) {
           PointCapturePage page = LoadPointCapturePage();
           page.text = t;
           return SavePointCapturePage(page).written;
         },
         [] { return LoadPointCapturePage().text; }, ReadsBack::kWhole},
    };
  }
};

TEST_F(QuotedValuesTest, EveryWriterReadsBackThroughItsFilesReader) {
  for (const Value& value : kValues) {
    for (const Writer& writer : Writers()) {
      SCOPED_TRACE(std::string(writer.name) + ", " + value.name);
      if (writer.write) {
        ASSERT_TRUE(writer.write(value.text));
      }
      std::string expected = value.breaks_as_blanks;
      if (writer.reads_back == ReadsBack::kWhole) expected = value.whole;
      if (writer.reads_back == ReadsBack::kFlags) expected = EncodeVksrResult(DecodeVksrResult(value.text));
      EXPECT_EQ(writer.read(), expected);
    }
  }
}

}  // namespace
}  // namespace vantorel
