// The list items, combo-box items and group boxes of the program's windows, in the built-in
// texts and in the English ones: items show whole without scrolling sideways, a closed combo box
// shows its current item whole and its drop-down its widest, and a group box lies inside its
// window with its contents inside it, measured in the program's own fonts as every Qt test is.
// With VANTOREL_SAVE_PICTURES set each window is kept under /tmp as it was checked.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "app/ui/missing_files_window.h"
#include "app/ui/program_settings_window.h"
#include "platform/scripted_services.h"
#include "state/language.h"
#include "state/ui/caption_fit.h"
#include "state/ui/window_texts.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/program_settings_under_test.h"
#include "tests/support/ui/window_pages.h"
#include "windows/ui/auto_update_window.h"
#include "windows/ui/bdeck_window.h"
#include "windows/ui/capture_settings_window.h"
#include "windows/ui/language_window.h"
#include "windows/ui/view_mode_window.h"

namespace vantorel {
namespace {

std::string Text(const QString& text) { return text.toStdString(); }

bool InsideComboBox(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) != nullptr) return true;
    if (p->isWindow() && p->parentWidget() != nullptr &&
        qobject_cast<const QComboBox*>(p->parentWidget()) != nullptr) {
      return true;
    }
  }
  return false;
}

void CheckList(QListView* list, std::vector<std::string>& cut) {
  if (list->horizontalScrollBar()->isVisible()) cut.push_back("list scrolls sideways");
  const int room = list->viewport()->width();
  if (!list->wordWrap()) {
    if (const int widest = WidestItemWidth(list); widest > room) {
      cut.push_back("list items too wide (" + std::to_string(widest) + " > " + std::to_string(room) + ")");
    }
    return;
  }
  // Wrapped items: each takes the lines its text needs within the list's width.
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
    const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
    const QRect item = list->visualRect(index);
    const QRect text = list->fontMetrics().boundingRect(QRect(0, 0, item.width() - 2 * margin, 10000),
                                                        Qt::TextWordWrap, index.data().toString());
    if (item.right() >= room || text.width() > item.width() - 2 * margin || text.height() > item.height()) {
      cut.push_back("list item \"" + Text(index.data().toString()) + "\" cut");
    }
  }
}

void CheckComboBox(QComboBox* box, std::vector<std::string>& cut) {
  if (box->count() == 0) return;
  const std::string name = "combo box \"" + Text(box->currentText()) + "\"";
  if (!box->isEditable()) {
    // The closed box: its current item within the text field the style gives it.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The style draws the item 1 pixel in from each side of the field.
    const int needed = box->fontMetrics().horizontalAdvance(box->currentText()) + 2;
    if (needed > field.width()) {
      cut.push_back(name + " shows its item cut (" + std::to_string(needed) + " > " + std::to_string(field.width()) + ")");
    }
  }
  // The drop-down: its widest item whole.
  box->showPopup();
  QApplication::processEvents();
  QAbstractItemView* view = box->view();
  const int widest = WidestItemWidth(view);
  if (widest > view->viewport()->width()) {
    cut.push_back(name + " drop-down too narrow (" + std::to_string(widest) + " > " +
                  std::to_string(view->viewport()->width()) + ")");
  }
  box->hidePopup();
}

void CheckGroupBox(QGroupBox* box, std::vector<std::string>& cut) {
  const std::string name = "group box \"" + Text(box->title()) + "\"";
  const QWidget* parent = box->parentWidget();
  if (parent != nullptr && !parent->rect().contains(box->geometry())) cut.push_back(name + " runs past its window");
  for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisibleTo(box) || child->isWindow()) continue;
    if (!box->rect().contains(child->geometry())) cut.push_back(name + " cuts a control it holds");
  }
}

// The visible lists, combo boxes and group boxes of `window` that do not show whole.
std::vector<std::string> CutItems(QWidget* window) {
  QApplication::processEvents();
  std::vector<std::string> cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || InsideComboBox(w)) continue;
    if (auto* list = qobject_cast<QListView*>(w)) CheckList(list, cut);
    if (auto* box = qobject_cast<QComboBox*>(w)) CheckComboBox(box, cut);
    if (auto* group = qobject_cast<QGroupBox*>(w)) CheckGroupBox(group, cut);
  }
  return cut;
}

// The language stem: the built-in texts or the English file.
class WindowListsFitTest : public TempProgramFolderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    MakeDirectoryPath(Path("Language"));
    std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Language/English.lang",
                               Path("Language/English.lang"));
    if (English()) {
      ASSERT_TRUE(SetLanguage("English", "UTF-8"));
    }
  }
  static bool English() { return std::string(GetParam()) == "English"; }
  std::vector<std::string> Check(QWidget& window) {
    window.show();
    std::vector<std::string> cut = CheckEveryPage(&window, CutItems);
    SaveCheckedPicture(window, QStringLiteral("lists"), English() ? QStringLiteral("en") : QStringLiteral("zh"));
    window.hide();
    return cut;
  }
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_P(WindowListsFitTest, ViewModeWindow) {
  ViewModeWindow window(nullptr);
  window.OnViewModeWindowCreated(nullptr);
  EXPECT_EQ(Check(window), std::vector<std::string>{});
}

TEST_P(WindowListsFitTest, ProgramSettingsWindow) {
  ProgramSettingsUnderTest settings;
  EXPECT_EQ(Check(*settings.window), std::vector<std::string>{});
}

TEST_P(WindowListsFitTest, CaptureSettingsWindowInBothUnits) {
  CaptureSettingsWindow window(nullptr);
  window.OnCaptureSettingsWindowCreated(nullptr);
  EXPECT_EQ(Check(window), std::vector<std::string>{});
  window.findChildren<QComboBox*>().at(1)->setCurrentIndex(1);
  EXPECT_EQ(Check(window), std::vector<std::string>{});
}

TEST_P(WindowListsFitTest, LanguageWindow) {
  LanguageWindow window(nullptr, {});
  window.OnLanguageWindowCreated();
  // An item names the file's language, maker, date and description (up to 570 pixels, more than
  // the window's first 400 pixels): the closed box shows whichever item is chosen whole, and the
  // window stays on its screen.
  QComboBox* box = window.findChild<QComboBox*>();
  ASSERT_GE(box->count(), 2);
  for (int index = 0; index < box->count(); ++index) {
    box->setCurrentIndex(index);
    EXPECT_EQ(Check(window), std::vector<std::string>{}) << "item " << index;
    EXPECT_EQ(window.DescriptionBox()->toPlainText(), box->currentText());
  }
  EXPECT_LE(window.frameGeometry().width(), window.screen()->availableGeometry().width());
}

TEST_P(WindowListsFitTest, BdeckAndAutomaticUpdateWindows) {
  Globals().bdeck_first_open = false;  // no listing is fetched on opening
  BdeckWindow bdeck(nullptr);
  bdeck.OnBdeckWindowCreated(nullptr);
  EXPECT_EQ(Check(bdeck), std::vector<std::string>{});
  AutoUpdateWindow automatic(nullptr, AutoUpdateWindowHooks{});
  automatic.OnAutoUpdateWindowCreated(nullptr);
  EXPECT_EQ(Check(automatic), std::vector<std::string>{});
}

TEST_P(WindowListsFitTest, MissingFilesWindow) {
  Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\n");  // not a first run
  for (const char* file : {"nasa/nasa_0.jpg", "Line.set", "Remarks/Example.ini", "Remarks/Present.ini"}) Put(file, "x");
  ResetImportantFileMissingForTests();
  QPointer<MissingFilesWindow> window = LoadMissingFilesWindow();  // color.dll missing: it waits
  ASSERT_FALSE(window.isNull());
  window->show();
  QApplication::processEvents();
  // Its list items are long on purpose (a double click shows the whole text); the headline
  // above the list must show whole.
  std::vector<std::string> cut;
  QLabel* headline = window->findChildren<QLabel*>().at(0);
  if (headline->wordWrap() ? headline->heightForWidth(headline->width()) > headline->height()
                           : headline->sizeHint().width() > headline->width()) {
    cut.push_back("headline \"" + Text(headline->text()) + "\" cut");
  }
  if (!window->rect().contains(window->List()->geometry())) cut.push_back("list runs past the window");
  EXPECT_EQ(cut, std::vector<std::string>{});
  delete window.data();
  delete MainWindowInstance();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ResetImportantFileMissingForTests();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowListsFitTest, ::testing::Values("<default>", "English"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "English" ? std::string("English")
                                                                       : std::string("BuiltIn");
                         });

}  // namespace
}  // namespace vantorel
