/*
 * Drives the remarks editor window through scripted dialog answers inside a temporary program
 * folder, and checks the bytes it leaves in each remarks file. Each test queues input-box and
 * message-box answers, calls one editor action, then compares the returned outcome, the messages
 * raised and the file contents. The fixture's members are built in declaration order, so the
 * scripted services are installed before the editor exists and stay installed until after it is
 * destroyed. Drawing goes to a recording canvas, whose commands show the scale, order and colour
 * used for each checked item.
 */
#include "windows/remarks_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

using Names = std::vector<std::string>;

class RemarksEditorTest : public TempProgramFolderTest {
 protected:
  // Every remarks file lives in the Remarks folder under the temporary program folder.
  std::string File(const std::string& name) const { return Path("Remarks/" + name); }
  // An unreadable file gives "<missing>", so a test expecting some bytes fails visibly instead of
  // matching an empty file.
  std::string Bytes(const std::string& name) const { return ReadWholeFile(File(name)).value_or("<missing>"); }

  // Answers the next input box.
  void Type(const std::string& text) { services_.input_answers.push_back(text); }
  // Queues the button that the next message box returns.
  void Answer(MsgResult result) { services_.message_answers.push_back(result); }
  // Only message-box calls are kept, so the input boxes answered through Type never count in the
  // message checks.
  std::vector<ScriptedServices::Call> Messages() const { return services_.CallsOf("message"); }

  // The name is queued first because the editor's NewItem asks for it through an input box.
  RemarksOutcome NewItem(const std::string& name) {
    Type(name);
    return editor_.NewItem();
  }
  // Builds an item the way the fields hold it: position and size stay text as typed, and the
  // colour parts are numbers.
  RemarkItem Typed(const std::string& text, const std::string& x, const std::string& y, const std::string& size,
                   int red, int green, int blue) const {
    RemarkItem item;
    item.text = text;
    item.x = x;
    item.y = y;
    item.size = size;
    item.red = red;
    item.green = green;
    item.blue = blue;
    return item;
  }

  ScriptedServices services_;
  // Declared after services_ and before editor_, so the scripted services are in place for the
  // editor's whole life.
  ScopedServices scoped_{&services_};
  RemarksEditor editor_;
};

TEST_F(RemarksEditorTest, NewFileIsCreatedEmptyAndSelected) {
  Put("Remarks/Example.ini", "[T]\r\nDraw=\"A,\"\r\n[A]\r\nText=\"a\"\r\n");
  Put("Remarks/Present.ini", "[T]\r\nDraw=\"\"\r\n");
  // RefillFiles lists the folder in name order, selects the first file and loads its Draw list.
  editor_.RefillFiles();
  ASSERT_EQ(editor_.Files(), (Names{"Example.ini", "Present.ini"}));
  ASSERT_EQ(editor_.SelectedFileName(), "Example.ini");
  EXPECT_EQ(editor_.ItemNames(), Names{"A"});

  // Cancelled and empty: nothing happens.
  services_.input_answers.push_back(std::nullopt);
  // A nullopt answer stands for a cancelled input box; it returns before any message is shown or
  // any file is written, as does the empty name after it.
  EXPECT_EQ(editor_.NewFile(), RemarksOutcome::kNothing);
  Type("");
  EXPECT_EQ(editor_.NewFile(), RemarksOutcome::kNothing);
  EXPECT_TRUE(Messages().empty());

  Type("Atlantic");
  EXPECT_EQ(editor_.NewFile(), RemarksOutcome::kDone);
  // A new file holds only the list section, with an empty quoted Draw value.
  EXPECT_EQ(Bytes("Atlantic.ini"), "[T]\r\nDraw=\"\"\r\n");
  // In name order, and the new file is the selected one (not whatever moved to the old index).
  EXPECT_EQ(editor_.Files(), (Names{"Atlantic.ini", "Example.ini", "Present.ini"}));
  EXPECT_EQ(editor_.SelectedFileName(), "Atlantic.ini");
  EXPECT_TRUE(editor_.ItemNames().empty());
  // -1 means that no item is selected, since the new file has none.
  EXPECT_EQ(editor_.SelectedItem(), -1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RemarksEditorTest, NewFileOverAnExistingOneAsksFirst) {
  const std::string old = "[T]\r\nDraw=\"A,\"\r\n[A]\r\nText=\"keep me\"\r\n";
  Put("Remarks/Storms.ini", old);
  editor_.RefillFiles();
  Type("Storms");
  Answer(MsgResult::No);
  // The overwrite question comes only after a name that already exists; No returns kNothing and
  // leaves the old bytes unchanged.
  EXPECT_EQ(editor_.NewFile(), RemarksOutcome::kNothing);
  EXPECT_EQ(Bytes("Storms.ini"), old);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "备注文件 Storms.ini 已经存在。\r\n是否继续执行并清除已有的全部数据？");
  EXPECT_EQ(Messages()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(Messages()[0].icon, MsgIcon::Question);

  Type("Storms");
  Answer(MsgResult::Yes);
  // Yes rewrites the file with an empty list, so the old item section goes as well.
  EXPECT_EQ(editor_.NewFile(), RemarksOutcome::kDone);
  EXPECT_EQ(Bytes("Storms.ini"), "[T]\r\nDraw=\"\"\r\n");
  EXPECT_TRUE(editor_.ItemNames().empty());
}

TEST_F(RemarksEditorTest, HostileFileNamesAreRefusedWithAMessage) {
  const std::string settings = "[ZENTHA]\r\nNormalExit=1\r\n";
  Put("Settings.ini", settings);
  // Covers parent references with either separator, an absolute path, a leading dot, a control
  // character and an inner separator.
  for (const char* name : {"../Settings", "..\\Settings", "/tmp/x", ".hidden", "bell\a", "a/b"}) {
    // Clearing the calls lets each name's message count start from zero.
    services_.ClearCalls();
    Type(name);
    EXPECT_EQ(editor_.NewFile(), RemarksOutcome::kRefused) << name;
    ASSERT_EQ(Messages().size(), 1u) << name;
    EXPECT_EQ(Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(Messages()[0].caption, "新建备注文件");
  }
  EXPECT_EQ(ReadWholeFile(Path("Settings.ini")).value_or(""), settings);
  // The name is checked before anything is written, so no file appears beside the settings file.
  EXPECT_FALSE(FileExists(Path("Settings.ini.ini")));
  // Not even the Remarks folder is made, which shows the refusal comes before the editor creates
  // its folder.
  EXPECT_FALSE(FolderExists(Path("Remarks")));
}

TEST_F(RemarksEditorTest, FailedFileWriteIsReported) {
  // "Remarks" is a file here, so no folder and no remarks file can be made.
  Put("Remarks", "not a folder");
  Type("Storms");
  // kFailed, unlike kRefused, means the name was acceptable but the folder or the file could not
  // be written.
  EXPECT_EQ(editor_.NewFile(), RemarksOutcome::kFailed);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "新建项目时出错！");
  EXPECT_EQ(Messages()[0].caption, "新建项目");
  EXPECT_EQ(Messages()[0].icon, MsgIcon::Warning);
}

TEST_F(RemarksEditorTest, ItemsAreCreatedEditedRevertedAndDeleted) {
  Put("Remarks/Storms.ini", "[T]\r\nDraw=\"\"\r\n");
  editor_.RefillFiles();
  EXPECT_EQ(NewItem("Alpha"), RemarksOutcome::kDone);
  // The typed name is trimmed and stored as Beta, and every name in Draw is followed by a comma,
  // the last one included.
  EXPECT_EQ(NewItem(" Beta "), RemarksOutcome::kDone);
  EXPECT_EQ(editor_.ItemNames(), (Names{"Alpha", "Beta"}));
  EXPECT_EQ(IniRead(File("Storms.ini"), "T", "Draw", ""), "Alpha,Beta,");
  // After the list is filled again the first item is the selected one.
  EXPECT_EQ(editor_.SelectedItem(), 0);

  // SaveItem writes to the selected item, which is the first one after the refill.
  ASSERT_TRUE(editor_.SaveItem(Typed("Typhoon A", "120", "60", "10", 255, 0, 0)));
  editor_.SelectItem(1);
  // An empty y is still written, which gives Position="200,". Size is written unquoted and exactly
  // as typed.
  ASSERT_TRUE(editor_.SaveItem(Typed("Storm B", "200", "", "4.5", 0, 0, 255)));
  EXPECT_EQ(Bytes("Storms.ini"),
            "[T]\r\nDraw=\"Alpha,Beta,\"\r\n"
            "[Alpha]\r\nText=\"Typhoon A\"\r\nPosition=\"120,60\"\r\nSize=10\r\nColor=\"255,0,0\"\r\n"
            "[Beta]\r\nText=\"Storm B\"\r\nPosition=\"200,\"\r\nSize=4.5\r\nColor=\"0,0,255\"\r\n");
  EXPECT_EQ(editor_.Item().text, "");  // the fields shown are those loaded, until reverted
  // RevertItem loads the selected item's fields again from the file, which now holds the saved
  // values.
  editor_.RevertItem();
  EXPECT_EQ(editor_.Item().text, "Storm B");
  EXPECT_EQ(editor_.Item().y, "");

  // Delete asks with No preselected; No keeps the item.
  Answer(MsgResult::No);
  // No leaves both the Draw list and the item section untouched.
  EXPECT_EQ(editor_.DeleteItem(), RemarksOutcome::kNothing);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "确定删除项目 Beta？");
  EXPECT_EQ(Messages()[0].buttons, MsgButtons::YesNo);
  Answer(MsgResult::Yes);
  // Yes takes the name out of Draw and removes the item's whole section from the file.
  EXPECT_EQ(editor_.DeleteItem(), RemarksOutcome::kDone);
  EXPECT_EQ(editor_.ItemNames(), Names{"Alpha"});
  EXPECT_EQ(Bytes("Storms.ini"),
            "[T]\r\nDraw=\"Alpha,\"\r\n"
            "[Alpha]\r\nText=\"Typhoon A\"\r\nPosition=\"120,60\"\r\nSize=10\r\nColor=\"255,0,0\"\r\n");

  // Deleting the only item leaves an empty quoted list and no item selected.
  Answer(MsgResult::Yes);
  EXPECT_EQ(editor_.DeleteItem(), RemarksOutcome::kDone);
  EXPECT_EQ(Bytes("Storms.ini"), "[T]\r\nDraw=\"\"\r\n");
  EXPECT_TRUE(editor_.ItemNames().empty());
  EXPECT_EQ(editor_.SelectedItem(), -1);
  // With nothing selected, DeleteItem returns kNothing and SaveItem returns false.
  EXPECT_EQ(editor_.DeleteItem(), RemarksOutcome::kNothing);
  EXPECT_FALSE(editor_.SaveItem(Typed("x", "", "", "", 0, 0, 0)));
}

TEST_F(RemarksEditorTest, RefusedItemNamesChangeNothing) {
  const std::string file =
      "[T]\r\nDraw=\"Alpha,\"\r\n[Alpha]\r\nText=\"first\"\r\nPosition=\"1,2\"\r\nSize=3\r\nColor=\"4,5,6\"\r\n";
  Put("Remarks/Storms.ini", file);
  editor_.RefillFiles();
  struct Case {
    const char* name;
    RemarksOutcome outcome;
    const char* message;  // nullptr: none
  };
  // Bracketed and empty names are dropped without a word. A comma, or a name already used, gets a
  // warning; names are compared without case, and the T list section counts as a used name.
  const Case cases[] = {
      {"a[b]", RemarksOutcome::kNothing, nullptr},
      {"", RemarksOutcome::kNothing, nullptr},
      {"a,b", RemarksOutcome::kRefused, "项目名不能包含“,”。"},
      // Today's fault: a duplicate would empty the first item's text, and deleting either
      // would delete both.
      {"ALPHA", RemarksOutcome::kRefused, "项目 ALPHA 已经存在。"},
      {"t", RemarksOutcome::kRefused, "项目 t 已经存在。"},
  };
  for (const Case& c : cases) {
    services_.ClearCalls();
    EXPECT_EQ(NewItem(c.name), c.outcome) << c.name;
    if (c.message == nullptr) {
      EXPECT_TRUE(Messages().empty()) << c.name;
    } else {
      ASSERT_EQ(Messages().size(), 1u) << c.name;
      EXPECT_EQ(Messages()[0].text, c.message);
      EXPECT_EQ(Messages()[0].icon, MsgIcon::Warning);
    }
    // Whatever the outcome, the file must stay byte for byte as it was.
    EXPECT_EQ(Bytes("Storms.ini"), file) << c.name;
  }
  services_.input_answers.push_back(std::nullopt);
  // A cancelled input box for an item name is also kNothing.
  EXPECT_EQ(editor_.NewItem(), RemarksOutcome::kNothing);
}

TEST_F(RemarksEditorTest, FailedItemWritesAreReportedAndLeaveTheList) {
  Put("Remarks/Storms.ini", "[T]\r\nDraw=\"Alpha,\"\r\n[Alpha]\r\nText=\"a\"\r\n");
  editor_.RefillFiles();
  // The file turns into a folder behind the window's back: every write fails.
  RemoveFile(File("Storms.ini"));
  // A folder with the file's name makes every later write fail, while the editor still shows the
  // list it loaded.
  ASSERT_TRUE(MakeDirectoryPath(File("Storms.ini")));
  EXPECT_EQ(NewItem("Beta"), RemarksOutcome::kFailed);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "新建项目时出错！");
  EXPECT_EQ(editor_.ItemNames(), Names{"Alpha"});

  services_.ClearCalls();
  // A failed SaveItem reports with its own write message, not the new-item one.
  EXPECT_FALSE(editor_.SaveItem(Typed("x", "1", "2", "3", 0, 0, 0)));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "写入备注文件时出错！");

  services_.ClearCalls();
  Answer(MsgResult::Yes);
  // DeleteItem still asks first, so the question is message 0 and the write failure is message 1.
  EXPECT_EQ(editor_.DeleteItem(), RemarksOutcome::kFailed);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].text, "写入备注文件时出错！");
  EXPECT_EQ(editor_.ItemNames(), Names{"Alpha"});
  // Removes the folder made under the file's name, with anything inside it.
  std::filesystem::remove_all(File("Storms.ini"));
}

TEST_F(RemarksEditorTest, ListTooLongToReadBackRefusesTheNewItem) {
  // Each abc name takes four characters with its comma, so kIniValueCap / 4 names stay within the
  // cap. If the cap were 100, 25 names would fill all 100 characters.
  Names many(kIniValueCap / 4, "abc");  // "abc," each: the quoted list just fits
  Put("Remarks/Storms.ini", "[T]\r\nDraw=" + std::string(RemarkDrawValue(many)) + "\r\n");
  editor_.RefillFiles();
  ASSERT_EQ(editor_.ItemNames().size(), many.size());
  const std::string before = Bytes("Storms.ini");
  // One more name would pass the cap, so the list could not be read back whole; the editor returns
  // kFailed and writes nothing.
  EXPECT_EQ(NewItem("xyz"), RemarksOutcome::kFailed);
  EXPECT_EQ(Bytes("Storms.ini"), before);
}

TEST_F(RemarksEditorTest, CheckedItemsAreWrittenFromTheFileInListOrder) {
  Put("Remarks/Storms.ini",
      "[T]\r\nDraw=\"A,B,C,\"\r\n"
      "[A]\r\nText=\"first\"\r\nPosition=\"10,20\"\r\nSize=2\r\nColor=\"255,0,0\"\r\n"
      "[B]\r\nText=\"second\"\r\nPosition=\"30,40\"\r\n"
      "[C]\r\nText=\"third\"\r\nPosition=\"50,60\"\r\nSize=3\r\nColor=\"0,0,255\"\r\n");
  editor_.RefillFiles();
  editor_.SetAllChecked(true);
  // Checks every listed item, then unchecks the second, which leaves A and C.
  editor_.SetChecked(1, false);
  EXPECT_TRUE(editor_.Checked(0));
  EXPECT_FALSE(editor_.Checked(1));
  // An index past the end of the list reads as unchecked.
  EXPECT_FALSE(editor_.Checked(7));
  RecordingCanvas canvas(1800, 900);
  std::vector<int> shown;
  // The callback gets the index of each item drawn, and the return value counts them.
  EXPECT_EQ(editor_.DrawChecked(canvas, [&](int index) { shown.push_back(index); }), 2);
  EXPECT_EQ(shown, (std::vector<int>{0, 2}));
  // At 1800 pixels the scale is 1800 / 360 = 5. A at 10,20 with size 2 becomes text at 50,100 in
  // 10 points, and C at 50,60 with size 3 becomes text at 250,300 in 15 points. Colours show red
  // in the low byte, so 255,0,0 appears as 0x0000FF. After the items, the font size returns to 9
  // and the colour to white.
  EXPECT_EQ(canvas.CommandsOf({"text", "font_size", "text_colour"}), (Names{
                                                                         "text_colour 0x0000FF",
                                                                         "font_size 10",
                                                                         "text 50 100 first",
                                                                         "text_colour 0xFF0000",
                                                                         "font_size 15",
                                                                         "text 250 300 third",
                                                                         "font_size 9",
                                                                         "text_colour 0xFFFFFF",
                                                                     }));
  // Unchecked: nothing but the font reset.
  editor_.SetAllChecked(false);
  canvas.ClearCommands();
  // With nothing checked, DrawChecked returns 0 and writes no text, but it still resets the font
  // size.
  EXPECT_EQ(editor_.DrawChecked(canvas), 0);
  EXPECT_EQ(canvas.CommandsOf({"text"}), Names{});
  EXPECT_EQ(canvas.CommandsOf({"font_size"}), Names{"font_size 9"});
}

TEST_F(RemarksEditorTest, TwoRemarksSurviveARestartAndDrawAtTwoScales) {
  // No Remarks folder exists yet, so NewFile creates it together with the file.
  Type("Mine");
  ASSERT_EQ(editor_.NewFile(), RemarksOutcome::kDone);
  ASSERT_EQ(NewItem("Label1"), RemarksOutcome::kDone);
  ASSERT_TRUE(editor_.SaveItem(Typed("Hello", "100", "50", "4", 255, 255, 0)));
  ASSERT_EQ(NewItem("Label2"), RemarksOutcome::kDone);
  // Adding an item refills the list and selects the first one, so Label2 has to be selected before
  // it is saved.
  editor_.SelectItem(1);
  ASSERT_TRUE(editor_.SaveItem(Typed("World", "200", "100", "2", 0, 255, 255)));

  // A fresh window, as after a restart.
  RemarksEditor again;
  // The second editor shares nothing with the first and reads the folder again from disk.
  again.RefillFiles();
  ASSERT_EQ(again.SelectedFileName(), "Mine.ini");
  ASSERT_EQ(again.ItemNames(), (Names{"Label1", "Label2"}));
  again.SetAllChecked(true);
  // The scale is 5 at 1800 and 25 at 9000, so Label1 at 100,50 lands at 500,250 and then at
  // 2500,1250.
  for (const auto& [width, expected] : std::vector<std::pair<int, Names>>{
           {1800, {"text 500 250 Hello", "text 1000 500 World"}},
           {9000, {"text 2500 1250 Hello", "text 5000 2500 World"}},
       }) {
    // The canvas height is half its width, the same 2:1 shape the other tests use.
    RecordingCanvas canvas(width, width / 2);
    again.DrawChecked(canvas);
    EXPECT_EQ(canvas.CommandsOf({"text"}), expected) << width;
  }
}

}  // namespace
}  // namespace vantorel
