/*
 * Tests of the remarks window on its real Qt widgets. Each test writes INI remark files under
 * Remarks/ in a temporary program folder and opens the window on a recording canvas. Input, colour
 * and message prompts are answered from the scripted services. The window lists the files at
 * creation, fills the item list for the chosen file and copies the current item into the edit
 * boxes. Save and Cancel write or reread that one item, and Draw sends the checked items to the
 * canvas and closes. Automatic mode, set through Globals().auto_remark_file, draws without any
 * dialog and clears the name.
 */
#include "windows/ui/remarks_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

using Names = std::vector<std::string>;

// Section T lists the items in Draw as a comma list that ends in a comma. Alpha has every key.
// Beta has no Size and only one Position value, so the tests can see how the boxes treat missing
// values.
const char* const kStorms =
    "[T]\r\nDraw=\"Alpha,Beta,\"\r\n"
    "[Alpha]\r\nText=\"Typhoon\"\r\nPosition=\"120,60\"\r\nSize=10\r\nColor=\"255,128,0\"\r\n"
    "[Beta]\r\nText=\"Storm\"\r\nPosition=\"30\"\r\nColor=\"0,0,255\"\r\n";

class RemarksWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    // Gives the canvas a font other than the one Draw sets, so the font_name commands in the draw
    // test come from the window.
    canvas_.SetFontName("Verdana");
  }
  // Runs the creation handler directly with no parent, which fills the lists without running the
  // window modally.
  std::unique_ptr<RemarksWindow> Open() {
    auto window = std::make_unique<RemarksWindow>(canvas_);
    window->OnRemarksWindowCreated(nullptr);
    return window;
  }
  // Item names in row order.
  static Names Items(const RemarksWindow& w) {
    Names names;
    for (int i = 0; i < w.item_list->count(); ++i) names.push_back(w.item_list->item(i)->text().toStdString());
    return names;
  }
  static std::vector<bool> Checks(const RemarksWindow& w) {
    std::vector<bool> checks;
    for (int i = 0; i < w.item_list->count(); ++i) checks.push_back(w.item_list->item(i)->checkState() == Qt::Checked);
    return checks;
  }
  // The controls that need a current item; the tests expect them all on or all off together.
  static std::vector<QWidget*> ItemFields(const RemarksWindow& w) {
    return {w.text_box,    w.x_box,         w.y_box,         w.size_box,          w.colour_picker,
            w.save_button, w.cancel_button, w.delete_button, w.select_all_button, w.unselect_all_button};
  }

  // 1800 x 900 is the size that turns Alpha's position 120,60 into the drawn point 600 300.
  RecordingCanvas canvas_{1800, 900};
  ScriptedServices services_;
  // Declared after services_, so the scope is gone before the services it points at; while it
  // lives, prompts take the queued answers.
  ScopedServices scoped_{&services_};
};

// Storms.ini is written first but listed second, so the list follows name order and not creation
// order.
TEST_F(RemarksWindowTest, ShowsTheFilesInNameOrderAndTheFirstItem) {
  Put("Remarks/Storms.ini", kStorms);
  Put("Remarks/Example.ini", "[T]\r\nDraw=\"\"\r\n");
  auto window = Open();
  EXPECT_EQ(window->width(), 360);
  EXPECT_EQ(window->height(), 252);
  ASSERT_EQ(window->file_list->count(), 2);
  EXPECT_EQ(window->file_list->itemText(0), "Example.ini");
  EXPECT_EQ(window->file_list->itemText(1), "Storms.ini");
  // The first file has no items: the item controls are off, the file's own controls on.
  EXPECT_EQ(window->file_list->currentIndex(), 0);
  EXPECT_EQ(window->item_list->count(), 0);
  for (QWidget* field : ItemFields(*window)) EXPECT_FALSE(field->isEnabled());
  EXPECT_TRUE(window->draw_button->isEnabled());
  EXPECT_TRUE(window->create_button->isEnabled());

  // Choosing the second file refills the item list, selects row 0 and leaves every mark unset.
  window->file_list->setCurrentIndex(1);
  EXPECT_EQ(Items(*window), (Names{"Alpha", "Beta"}));
  EXPECT_EQ(Checks(*window), (std::vector<bool>{false, false}));
  EXPECT_EQ(window->item_list->currentRow(), 0);
  for (QWidget* field : ItemFields(*window)) EXPECT_TRUE(field->isEnabled());
  EXPECT_EQ(window->text_box->text(), "Typhoon");
  EXPECT_EQ(window->x_box->text(), "120");
  EXPECT_EQ(window->y_box->text(), "60");
  EXPECT_EQ(window->size_box->text(), "10");
  EXPECT_EQ(window->TypedItem().Colour(), Rgb(255, 128, 0));
  window->item_list->setCurrentRow(1);
  EXPECT_EQ(window->text_box->text(), "Storm");
  // Beta's single Position value leaves the y box empty.
  EXPECT_EQ(window->y_box->text(), "");
  EXPECT_EQ(window->size_box->text(), "10");
}

// A remark longer than its box shows from its first letter, whether the item comes with the
// file or is chosen in the list.
TEST_F(RemarksWindowTest, ALongRemarkShowsFromItsStart) {
  Put("Remarks/Areas.ini",
      "[T]\r\nDraw=\"Basin,Short,\"\r\n[Basin]\r\nText=\"WESTERN NORTH PACIFIC TROPICAL CYCLONE BASIN\"\r\n"
      "[Short]\r\nText=\"WP\"\r\n");
  auto window = Open();
  window->show();
  ASSERT_EQ(window->item_list->currentRow(), 0);
  EXPECT_EQ(window->text_box->text(), "WESTERN NORTH PACIFIC TROPICAL CYCLONE BASIN");
  // A cursor at 0 keeps the start of the long text in view.
  EXPECT_EQ(window->text_box->cursorPosition(), 0);
  window->item_list->setCurrentRow(1);
  window->item_list->setCurrentRow(0);
  EXPECT_EQ(window->text_box->cursorPosition(), 0);
  window->cancel_button->click();  // read again from the file
  EXPECT_EQ(window->text_box->cursorPosition(), 0);
}

TEST_F(RemarksWindowTest, WithoutFilesEverythingButNewFileIsOff) {
  auto window = Open();
  EXPECT_EQ(window->file_list->count(), 0);
  for (QWidget* w : {static_cast<QWidget*>(window->item_list), static_cast<QWidget*>(window->draw_button),
                     static_cast<QWidget*>(window->create_button)}) {
    EXPECT_FALSE(w->isEnabled());
  }
  for (QWidget* field : ItemFields(*window)) EXPECT_FALSE(field->isEnabled());
  EXPECT_TRUE(window->new_file_button->isEnabled());

  // The new-file flow fills the list and selects the new file.
  services_.input_answers.push_back("Mine");
  window->new_file_button->click();
  ASSERT_EQ(window->file_list->count(), 1);
  EXPECT_EQ(window->file_list->currentText(), "Mine.ini");
  EXPECT_TRUE(window->create_button->isEnabled());
  services_.input_answers.push_back("First");
  window->create_button->click();
  EXPECT_EQ(Items(*window), Names{"First"});
  EXPECT_TRUE(window->save_button->isEnabled());
}

TEST_F(RemarksWindowTest, SaveWritesTheBoxesAndCancelReadsTheFileAgain) {
  Put("Remarks/Storms.ini", kStorms);
  auto window = Open();
  // Draw is the default button until an edit field takes the focus.
  EXPECT_TRUE(window->draw_button->isDefault());
  // A field with the focus makes Enter save.
  QFocusEvent focus(QEvent::FocusIn);
  // A FocusIn event sent straight to the box is enough to move the default to Save, even though
  // the window is not shown.
  QApplication::sendEvent(window->x_box, &focus);
  EXPECT_TRUE(window->save_button->isDefault());
  EXPECT_FALSE(window->draw_button->isDefault());

  window->text_box->setText("Typhoon HALONG");
  window->x_box->setText("130.5");
  window->y_box->setText("");
  // The colour picker takes this queued answer on its click.
  services_.colour_answers.push_back(Rgb(0, 200, 100));
  window->colour_picker->click();
  window->save_button->click();
  EXPECT_TRUE(window->draw_button->isDefault());
  // Read back from the file. The empty y box is stored as an empty value.
  const RemarkItem saved = ReadRemarkItem(Path("Remarks/Storms.ini"), "Alpha");
  EXPECT_EQ(saved.text, "Typhoon HALONG");
  EXPECT_EQ(saved.x, "130.5");
  EXPECT_EQ(saved.y, "");
  EXPECT_EQ(saved.Colour(), Rgb(0, 200, 100));

  window->text_box->setText("not saved");
  // Cancel rereads Alpha from the file, so the unsaved "not saved" text is dropped.
  window->cancel_button->click();
  EXPECT_EQ(window->text_box->text(), "Typhoon HALONG");
  // Marks change without touching what is typed.
  window->text_box->setText("typing");
  window->select_all_button->click();
  EXPECT_EQ(Checks(*window), (std::vector<bool>{true, true}));
  EXPECT_EQ(window->text_box->text(), "typing");
  window->unselect_all_button->click();
  EXPECT_EQ(Checks(*window), (std::vector<bool>{false, false}));
}

// "alpha" is refused although it differs from Alpha only in case, and "a,b" holds the comma that
// separates names in the Draw list.
TEST_F(RemarksWindowTest, RefusedItemNamesKeepWhatIsTypedAndMarked) {
  Put("Remarks/Storms.ini", kStorms);
  auto window = Open();
  window->item_list->setCurrentRow(1);
  window->item_list->item(0)->setCheckState(Qt::Checked);
  window->text_box->setText("typing");
  window->x_box->setText("77");
  // A name the file holds and a name with a comma: each refused with its box, nothing else.
  for (const char* name : {"alpha", "a,b"}) {
    services_.input_answers.push_back(name);
    window->create_button->click();
    EXPECT_EQ(Items(*window), (Names{"Alpha", "Beta"})) << name;
    EXPECT_EQ(window->item_list->currentRow(), 1) << name;
    EXPECT_EQ(Checks(*window), (std::vector<bool>{true, false})) << name;
    EXPECT_EQ(window->text_box->text(), "typing") << name;
    EXPECT_EQ(window->x_box->text(), "77") << name;
  }
  // One message box for each refused name.
  EXPECT_EQ(services_.CountOf("message"), 2u);
  EXPECT_EQ(ReadRemarkNames(Path("Remarks/Storms.ini")), (Names{"Alpha", "Beta"}));
}

TEST_F(RemarksWindowTest, DrawWritesTheCheckedItemsFromTheFileAndCloses) {
  Put("Remarks/Storms.ini", kStorms);
  auto window = Open();
  window->show();
  // Checked in reverse row order; the draw test shows items are drawn in list order, Alpha first.
  window->item_list->item(1)->setCheckState(Qt::Checked);
  window->item_list->item(0)->setCheckState(Qt::Checked);
  window->text_box->setText("unsaved edit");
  // Drops the commands issued while opening and showing, so only Draw's commands remain.
  canvas_.ClearCommands();
  window->draw_button->click();
  // The colour triple 255,128,0 becomes 0x0080FF, so the canvas value carries red in its low byte.
  // Positions and Size 10 come out five times larger (600 300, size 50), and Beta without Size
  // also gets 50. The unsaved edit is not drawn because items are read from the file. After the
  // items, size 9 and white text are set again.
  EXPECT_EQ(canvas_.CommandsOf({"text", "font_size", "text_colour", "font_name"}), (Names{
                                                                                       "text_colour 0x0080FF",
                                                                                       "font_size 50",
                                                                                       "font_name Microsoft YaHei UI",
                                                                                       "text 600 300 Typhoon",
                                                                                       "text_colour 0xFF0000",
                                                                                       "font_size 50",
                                                                                       "font_name Microsoft YaHei UI",
                                                                                       "text 150 0 Storm",
                                                                                       "font_size 9",
                                                                                       "text_colour 0xFFFFFF",
                                                                                   }));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->result(), QDialog::Accepted);
  // After drawing, the window's controls stay switched off.
  for (QWidget* w : {static_cast<QWidget*>(window->file_list), static_cast<QWidget*>(window->list_group),
                     static_cast<QWidget*>(window->option_group), static_cast<QWidget*>(window->draw_button),
                     static_cast<QWidget*>(window->new_file_button)}) {
    EXPECT_FALSE(w->isEnabled());
  }
}

TEST_F(RemarksWindowTest, AutomaticModeDrawsWithoutAnyWindowOrDialog) {
  Put("Remarks/Present.ini", kStorms);
  Globals().auto_remark_file = "Present.ini";
  int modal_runs = 0;
  // The counting helper never runs the function it is handed, so a call through it would open no
  // window.
  OnMainMenuRemarks(canvas_, nullptr, [&](const std::function<void()>&) { ++modal_runs; });
  EXPECT_EQ(modal_runs, 0);
  EXPECT_EQ(canvas_.CommandsOf({"text"}), (Names{"text 600 300 Typhoon", "text 150 0 Storm"}));
  EXPECT_TRUE(Globals().auto_remark_file.empty());
  // No prompt or message of any kind was asked for.
  EXPECT_TRUE(services_.Calls().empty());
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();

  // The window opening itself with the name set draws at once too, without showing.
  Globals().auto_remark_file = "Present.ini";
  canvas_.ClearCommands();
  // Opening the window directly with the name set also draws at once and clears the name.
  RunRemarksWindow(canvas_, nullptr);
  EXPECT_EQ(canvas_.CommandsOf({"text"}).size(), 2u);
  EXPECT_TRUE(Globals().auto_remark_file.empty());

  // Without the name the menu command goes through the modal helper.
  OnMainMenuRemarks(canvas_, nullptr, [&](const std::function<void()>&) { ++modal_runs; });
  EXPECT_EQ(modal_runs, 1);
}

TEST_F(RemarksWindowTest, CaptionsFollowTheLanguageFile) {
  Put("Language/Test.lang",
      "[type]\r\ncharset=UTF-8\r\n[language]\r\nremark.title=Remarks\r\nremark.unit.draw=&Write them\r\n"
      "remark.unit.list=Items:\r\n");
  ASSERT_TRUE(SetLanguage("Test", "UTF-8"));
  auto window = Open();
  // Captions are only swapped when this is called after creation.
  window->ApplyRemarksWindowLanguage();
  EXPECT_EQ(window->windowTitle(), "Remarks");
  EXPECT_EQ(window->draw_button->text(), "&Write them");
  EXPECT_EQ(window->list_group->title(), "Items:");
  // Keys the file lacks keep the built-in captions.
  EXPECT_EQ(window->save_button->text(), "&S.保存");
}

}  // namespace
}  // namespace vantorel
