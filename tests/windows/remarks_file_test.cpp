/*
 * Tests the remarks file functions without a window: reading and writing the Draw list and item
 * sections, checking file and item names, listing the folder, scaling an item to a canvas, and
 * drawing a file's items by hand or unattended. Files go under a temporary program folder's
 * Remarks folder, made in SetUp, and are read back through the module's own readers or as raw
 * bytes. Drawing goes to a recording canvas or a recording map view host, whose command lists give
 * each item's position, font size and colour. Scripted services are installed so that any dialog
 * raised during unattended drawing is recorded.
 */
#include "windows/remarks_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/input_limits.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

using Names = std::vector<std::string>;

class RemarksFileTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ASSERT_TRUE(MakeDirectoryPath(Path("Remarks")));
  }
  // Test.ini is the file used unless a test names another.
  std::string File(const std::string& name = "Test.ini") const { return Path("Remarks/" + name); }
  void PutRemarks(const std::string& bytes, const std::string& name = "Test.ini") const {
    Put("Remarks/" + name, bytes);
  }

  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

TEST_F(RemarksFileTest, DrawListDropsEmptyElements) {
  struct Case {
    const char* file;  // nullptr: no file at all
    Names names;
  };
  // Draw may be quoted or bare, and elements left empty by leading, doubled or trailing commas are
  // dropped. Section and key names match without regard to case.
  const Case cases[] = {
      {"[T]\r\nDraw=\"Alpha,Beta,\"\r\n", {"Alpha", "Beta"}},
      {"[T]\r\nDraw=Alpha,,Beta\r\n", {"Alpha", "Beta"}},
      {"[T]\r\nDraw=\",Alpha,,\"\r\n", {"Alpha"}},
      {"[T]\r\nDraw=\",,,\"\r\n", {}},
      {"[T]\r\nDraw=\"\"\r\n", {}},
      {"[T]\r\nOther=1\r\n", {}},
      {"[t]\r\ndraw=\"Gamma,\"\r\n[Gamma]\r\nText=x\r\n", {"Gamma"}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    // The file is removed before each case, so a case with no file really reads a missing one.
    RemoveFile(File());
    if (c.file != nullptr) PutRemarks(c.file);
    EXPECT_EQ(ReadRemarkNames(File()), c.names) << (c.file ? c.file : "(no file)");
  }
}

TEST_F(RemarksFileTest, DrawListIsWrittenQuotedAndReadsBack) {
  // The written list is quoted, and every name carries a trailing comma.
  ASSERT_TRUE(WriteRemarkNames(File(), {"Alpha", "Beta"}));
  EXPECT_EQ(ReadWholeFile(File()).value_or(""), "[T]\r\nDraw=\"Alpha,Beta,\"\r\n");
  EXPECT_EQ(ReadRemarkNames(File()), (Names{"Alpha", "Beta"}));
  ASSERT_TRUE(WriteRemarkNames(File(), {}));
  // An empty list is written as an empty quoted value, which reads back as an empty string rather
  // than the default.
  EXPECT_EQ(IniRead(File(), "T", "Draw", "missing"), "");
  // A list that would be cut on reading is refused and the file keeps the old one.
  ASSERT_TRUE(WriteRemarkNames(File(), {"Alpha"}));
  // (cap / 4 + 1) names of four characters each pass the cap, so the write returns false and the
  // earlier list stays.
  const Names too_many(kIniValueCap / 4 + 1, "abc");
  EXPECT_FALSE(WriteRemarkNames(File(), too_many));
  EXPECT_EQ(ReadRemarkNames(File()), Names{"Alpha"});
}

TEST_F(RemarksFileTest, ItemsReadWithDefaultsAndClampedColours) {
  PutRemarks(
      "[T]\r\nDraw=\"A,B,C,D,E,\"\r\n"
      "[A]\r\nText=\"Typhoon\"\r\nPosition=\"120,60\"\r\nSize=10\r\nColor=\"255,128,0\"\r\n"
      "[B]\r\nPosition=\"120\"\r\nColor=\"300,-5,0\"\r\n"
      "[C]\r\nColor=\"255,0\"\r\n"
      "[D]\r\nPosition=\",45\"\r\nColor=\"abc,12.9,x\"\r\nSize=\"1.5\"\r\n"
      "[E]\r\nColor=\" 10, 20 ,30\"\r\nPosition=\"1,2,3\"\r\n");
  struct Case {
    const char* name;
    const char *text, *x, *y, *size;
    int red, green, blue;
  };
  // Missing parts take defaults: empty text, position 0,0, size 10 and black. A Position without a
  // comma gives only x, so y stays empty, and a third part is dropped. Colour parts are read as
  // whole numbers and kept within 0..255, so 300 becomes 255, -5 becomes 0, 12.9 becomes 12 and
  // abc becomes 0.
  const Case cases[] = {
      {"A", "Typhoon", "120", "60", "10", 255, 128, 0},
      {"B", "", "120", "", "10", 255, 0, 0},  // no y; colour parts kept within 0..255
      {"C", "", "0", "0", "10", 255, 0, 0},   // missing blue is 0
      {"D", "", "", "45", "1.5", 0, 12, 0},   // non-numbers read 0, fractions cut
      {"E", "", "1", "2", "10", 10, 20, 30},  // blanks around a part are ignored
      {"Missing", "", "0", "0", "10", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const RemarkItem item = ReadRemarkItem(File(), c.name);
    EXPECT_EQ(item.text, c.text) << c.name;
    EXPECT_EQ(item.x, c.x) << c.name;
    EXPECT_EQ(item.y, c.y) << c.name;
    EXPECT_EQ(item.size, c.size) << c.name;
    EXPECT_EQ(item.red, c.red) << c.name;
    EXPECT_EQ(item.green, c.green) << c.name;
    EXPECT_EQ(item.blue, c.blue) << c.name;
  }
}

TEST_F(RemarksFileTest, ItemIsWrittenAsTypedAndReadsBack) {
  RemarkItem item;
  item.text = "Name \"quoted\" ends";
  item.x = "12.5";
  item.y = "abc";
  item.size = "7";
  item.red = 1;
  item.green = 2;
  item.blue = 3;
  ASSERT_TRUE(WriteRemarkItem(File(), "Alpha", item));
  // The text sits inside one pair of quotes with its own quotes left as they are. Reading strips
  // only the outer pair, so the inner quotes come back.
  EXPECT_EQ(ReadWholeFile(File()).value_or(""),
            "[Alpha]\r\nText=\"Name \"quoted\" ends\"\r\nPosition=\"12.5,abc\"\r\nSize=7\r\nColor=\"1,2,3\"\r\n");
  // The section is found without regard to case.
  const RemarkItem back = ReadRemarkItem(File(), "alpha");
  EXPECT_EQ(back.text, item.text);
  EXPECT_EQ(back.x, "12.5");
  EXPECT_EQ(back.y, "abc");
  EXPECT_EQ(back.Colour(), Rgb(1, 2, 3));
  // A text longer than a value can hold is cut so that it still reads back whole, quotes stripped.
  item.text = std::string(kIniValueCap + 50, 'x');
  ASSERT_TRUE(WriteRemarkItem(File(), "Alpha", item));
  EXPECT_EQ(ReadRemarkItem(File(), "Alpha").text, std::string(kIniValueCap, 'x'));
}

TEST_F(RemarksFileTest, FileNamesThatCouldLeaveTheFolderAreRefused) {
  // A stem is refused when it is empty, holds a path separator or a control character, starts with
  // a dot, or is a parent reference. Inner dots such as x..y pass.
  for (const char* stem : {"", "../Settings", "a/b", "a\\b", ".hidden", "..", "tab\there", "line\nbreak", "del\x7f"}) {
    EXPECT_FALSE(IsRemarksFileStem(stem)) << stem;
  }
  for (const char* stem : {"Storms 2024", "备注", "a.b", "x..y", "Present"})
    EXPECT_TRUE(IsRemarksFileStem(stem)) << stem;
  // A file name needs an .ini ending in any case, and a stem that passes the stem check.
  for (const char* name : {"Present.ini", "Example.INI", "备注.ini"}) EXPECT_TRUE(IsRemarksFileName(name)) << name;
  for (const char* name : {"", ".ini", "Present.txt", "../Settings.ini", "/etc/x.ini", "sub/x.ini", "Present"}) {
    EXPECT_FALSE(IsRemarksFileName(name)) << name;
  }
}

TEST_F(RemarksFileTest, NewItemNamesAreChecked) {
  const Names existing = {"Alpha", "Beta"};
  struct Case {
    const char* name;
    RemarkNameCheck expected;
  };
  // Names are trimmed before they are checked. Blank names and names with brackets are ignored,
  // commas are reported, and a match with an existing name or with the T section counts as a
  // duplicate regardless of case. Alphabet shows that only whole names match.
  const Case cases[] = {
      {"Gamma", RemarkNameCheck::kOk},        {"", RemarkNameCheck::kIgnored},
      {"   ", RemarkNameCheck::kIgnored},     {"a[b]", RemarkNameCheck::kIgnored},
      {"a]", RemarkNameCheck::kIgnored},      {"a,b", RemarkNameCheck::kHasComma},
      {",", RemarkNameCheck::kHasComma},      {"Alpha", RemarkNameCheck::kDuplicate},
      {"ALPHA", RemarkNameCheck::kDuplicate}, {" beta ", RemarkNameCheck::kDuplicate},
      {"T", RemarkNameCheck::kDuplicate},  // the list's own section
      {"t", RemarkNameCheck::kDuplicate},     {"Alphabet", RemarkNameCheck::kOk},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckNewRemarkName(c.name, existing), c.expected) << c.name;
}

TEST_F(RemarksFileTest, FilesAreListedInNameOrder) {
  PutRemarks("", "b.ini");
  PutRemarks("", "A.ini");
  PutRemarks("", "c.INI");
  PutRemarks("", "note.txt");
  PutRemarks("", ".hidden.ini");
  ASSERT_TRUE(MakeDirectoryPath(Path("Remarks/folder.ini")));
  // Files are sorted by name without regard to case. Files without an .ini ending, names starting
  // with a dot and folders are left out.
  EXPECT_EQ(ListRemarksFiles(), (Names{"A.ini", "b.ini", "c.INI"}));
  // No folder: no files, and nothing is created.
  SetProgramFolder(Path("nowhere"));
  EXPECT_TRUE(ListRemarksFiles().empty());
  EXPECT_FALSE(FolderExists(Path("nowhere")));
}

TEST_F(RemarksFileTest, ScaleIsTheCanvasWidthOver360) {
  RemarkItem item;
  item.x = "120";
  item.y = "60";
  item.size = "10";
  item.red = 255;
  struct Case {
    int width;
    int x, y, points;
  };
  // Scale 5 (10 % map, 1800 pixels) and scale 15 (30 %, 5400 pixels).
  for (const Case& c : {Case{1800, 600, 300, 50}, Case{5400, 1800, 900, 150}}) {
    const RemarkPlacement place = PlaceRemark(item, c.width);
    EXPECT_EQ(place.x, c.x) << c.width;
    EXPECT_EQ(place.y, c.y) << c.width;
    EXPECT_EQ(place.font_points, c.points) << c.width;
    EXPECT_EQ(place.colour, Rgb(255, 0, 0));
  }
  // Products are cut toward zero: 1.5 x 15 = 22.5 points, 0.33 x 5 = 1.65 pixels.
  item.size = "1.5";
  item.x = "0.33";
  item.y = "-0.5";
  const RemarkPlacement cut = PlaceRemark(item, 5400);
  EXPECT_EQ(cut.font_points, 22);
  EXPECT_EQ(cut.x, 4);
  // -0.5 × 15 = -7.5 is cut toward zero to -7, not rounded down to -8.
  EXPECT_EQ(cut.y, -7);
  // Hostile numbers stay within what a canvas and the text renderer can take.
  item.x = "1e300";
  item.y = "-1e300";
  item.size = "1e12";
  const RemarkPlacement huge = PlaceRemark(item, 1800);
  // Huge coordinates are clamped to plus or minus kMaxCanvasSide, and a huge size to
  // kMaxRemarkFontPoints.
  EXPECT_EQ(huge.x, kMaxCanvasSide);
  EXPECT_EQ(huge.y, -kMaxCanvasSide);
  EXPECT_EQ(huge.font_points, kMaxRemarkFontPoints);
  item.size = "-3";
  // A negative size gives the smallest font, 1 point, rather than zero or a negative size.
  EXPECT_EQ(PlaceRemark(item, 1800).font_points, 1);
}

TEST_F(RemarksFileTest, ItemsAreWrittenInOrderThenTheFontIsReset) {
  PutRemarks(
      "[T]\r\nDraw=\"Alpha,Bare,\"\r\n"
      "[Alpha]\r\nText=\"Typhoon\"\r\nPosition=\"120,60\"\r\nSize=10\r\nColor=\"0,255,0\"\r\n"
      "[Bare]\r\nText=\"corner\"\r\n");
  RecordingCanvas canvas(1800, 900);
  canvas.SetFontName("Verdana");
  // A font name is set and the commands are cleared, so the list shows only what the drawing
  // writes.
  canvas.ClearCommands();
  // The return value is the number of items drawn.
  EXPECT_EQ(DrawRemarkItems(canvas, File(), ReadRemarkNames(File())), 2);
  // Before its text, each item sets the colour, the size and the font name; at scale 5, Alpha's
  // size 10 becomes 50 points. After the last item, the font size returns to 9 and the colour to
  // white.
  EXPECT_EQ(canvas.Commands(), (Names{
                                   "text_colour 0x00FF00",
                                   "font_size 50",
                                   "font_name Microsoft YaHei UI",
                                   "text 600 300 Typhoon",
                                   // No position, size or colour: black, top-left, 10 x scale points.
                                   "text_colour 0x000000",
                                   "font_size 50",
                                   "font_name Microsoft YaHei UI",
                                   "text 0 0 corner",
                                   "font_size 9",
                                   "text_colour 0xFFFFFF",
                               }));
  // The font name is not put back, so the canvas keeps the one set for the items.
  EXPECT_EQ(canvas.FontName(), "Microsoft YaHei UI");
}

TEST_F(RemarksFileTest, AutomaticModeWritesEveryItemAndClearsTheName) {
  PutRemarks(
      "[T]\r\nDraw=\"Time,Time1,\"\r\n"
      "[Time]\r\nText=\"Sun, 17 Sep 2023 04:05:06 GMT\"\r\nPosition=\"222,105\"\r\nSize=1.8\r\nColor=\"255,255,0\"\r\n"
      "[Time1]\r\nText=\"WP01 XXXX 12.3S 75.0W 35kts 1000mb TS\"\r\nPosition=\"222,109\"\r\nSize=1.7\r\n"
      "Color=\"255,220,0\"\r\n",
      "Present.ini");
  RecordingMapViewHost host(1800, 900);
  SetMapViewHost(&host);
  // A remarks file name left in the globals is what DrawPendingAutoRemarks draws.
  Globals().auto_remark_file = "Present.ini";
  EXPECT_TRUE(DrawPendingAutoRemarks());
  SetMapViewHost(nullptr);
  // At scale 1800 / 360 = 5, Time at 222,105 lands at 1110,525, and Time1's y of 109 lands at 545.
  EXPECT_EQ(host.Recording().CommandsOf({"text"}), (Names{"text 1110 525 Sun, 17 Sep 2023 04:05:06 GMT",
                                                          "text 1110 545 WP01 XXXX 12.3S 75.0W 35kts 1000mb TS"}));
  // 1.8 × 5 = 9 points and 1.7 × 5 = 8.5, cut to 8; the last 9 is the reset after drawing.
  EXPECT_EQ(host.Recording().CommandsOf({"font_size"}), (Names{"font_size 9", "font_size 8", "font_size 9"}));
  // The name is cleared once drawing is done, so the same file is not drawn again.
  EXPECT_TRUE(Globals().auto_remark_file.empty());
  EXPECT_TRUE(services_.Calls().empty()) << "the unattended run asked for a dialog";
  // Nothing pending: the caller opens the window instead.
  EXPECT_FALSE(DrawPendingAutoRemarks());
}

TEST_F(RemarksFileTest, AutomaticModeWithAMissingOrRefusedFileWritesNothing) {
  // A settings file shaped like a remarks file shows that a path leading out of the Remarks folder
  // is not read.
  Put("Settings.ini", "[T]\r\nDraw=\"Secret,\"\r\n[Secret]\r\nText=\"from the settings\"\r\n");
  for (const char* name : {"Missing.ini", "../Settings.ini", "/etc/passwd"}) {
    RecordingCanvas canvas(1800, 900);
    Globals().auto_remark_file = name;
    // None of these names draws any item, and the pending name is cleared each time.
    EXPECT_EQ(DrawRemarksFileAutomatically(canvas, name), 0) << name;
    EXPECT_TRUE(canvas.CommandsOf({"text"}).empty()) << name;
    EXPECT_TRUE(Globals().auto_remark_file.empty()) << name;
  }
  // Without a map view the name is still cleared, so the next menu command opens the window.
  Globals().auto_remark_file = "Present.ini";
  // No map view host is set here; the call still returns true and clears the pending name.
  EXPECT_TRUE(DrawPendingAutoRemarks());
  EXPECT_TRUE(Globals().auto_remark_file.empty());
  EXPECT_TRUE(services_.Calls().empty());
}

}  // namespace
}  // namespace vantorel
