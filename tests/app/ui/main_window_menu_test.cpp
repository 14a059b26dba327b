// The main window's menus as a user meets them: after creation every item has its command, and
// every item that opens a window opens it (modal ones over the main window, with the minimap
// hidden and the item disabled meanwhile), in the texts of the language chosen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/open_files.h"
#include "app/ui/about_window.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "app/ui/missing_files_window.h"
#include "app/ui/program_settings_window.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"
#include "windows/ui/bdeck_window.h"
#include "windows/ui/capture_settings_window.h"
#include "windows/ui/cyclone_info_window.h"
#include "windows/ui/label_settings_window.h"
#include "windows/ui/language_window.h"
#include "windows/ui/open_folder_window.h"
#include "windows/ui/remarks_window.h"
#include "windows/ui/view_mode_window.h"

namespace vantorel {
namespace {

class MainWindowMenuTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    ForgetApplicationExit();
    // A b-deck source nobody listens on: nothing here may leave the machine.
    Put("Settings.ini",
        "[ZENTHA]\r\nNormalExit=1\r\nView=3\r\n[ZAV]\r\nHTTP1=\"http://127.0.0.1:9/\"\r\nHTTP2=\"http://127.0.0.1:9/"
        "\"\r\n");
    for (const char* file : {"color.dll", "Line.set"}) std::filesystem::copy_file(built_ + "/" + file, Path(file));
    MakeDirectoryPath(Path("nasa"));
    QImage map(1800, 900, QImage::Format_RGB32);
    map.fill(QColor(10, 40, 90));
    ASSERT_TRUE(map.save(QString::fromStdString(Path("nasa/nasa_3.jpg")), "JPG"));
  }
  void TearDown() override {
    if (!window_.isNull()) {
      window_->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (qobject_cast<AboutWindow*>(top) || qobject_cast<MissingFilesWindow*>(top)) top->deleteLater();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  void UseEnglish() {
    MakeDirectoryPath(Path("Language"));
    std::filesystem::copy_file(built_ + "/Language/English.lang", Path("Language/English.lang"));
    ASSERT_TRUE(IniWrite(Path("Settings.ini"), "Language", "Current", "\"English\""));
    LoadLanguageFromSettings();  // as the program's start does
  }
  // The window's title in the English file.
  std::string EnglishTitle(const std::string& key) const {
    return IniRead(Path("Language/English.lang"), "language", key + ".title", "");
  }
  MainWindow* Open() {
    window_ = LoadMainWindow();
    EXPECT_FALSE(window_.isNull());
    QApplication::processEvents();
    return window_.data();
  }

  const std::string built_ = VANTOREL_BUILT_PROGRAM_DIR;
  ScriptedServices services_;
  ScopedServices scope_{&services_};
  QPointer<MainWindow> window_;
};

// Items with no command of their own: submenus' actions aside, every item is a command.
bool IsSubmenu(QAction* action) { return action->menu() != nullptr; }

TEST_F(MainWindowMenuTest, EveryItemHasItsCommandOnceTheWindowIsCreated) {
  MainWindow* window = Open();
  ASSERT_NE(window, nullptr);
  std::vector<std::string> disabled;
  for (QAction* action : window->Menu().AllActions()) {
    const std::string key = action->objectName().toStdString();
    if (IsSubmenu(action)) continue;
    if (!action->isEnabled()) disabled.push_back(key);
  }
  EXPECT_TRUE(disabled.empty()) << "disabled: " << ::testing::PrintToString(disabled);
  // The zoom controls and the label pop-ups have their commands too.
  EXPECT_TRUE(window->Area().ZoomCaptionButton()->isEnabled());
  for (int label = 0; label < 3; ++label) {
    ASSERT_NE(window->Menu().LabelMenu(label), nullptr);
    for (QAction* action : window->Menu().LabelMenu(label)->actions()) EXPECT_TRUE(action->isEnabled());
  }
}

// One window a menu item opens: how to recognise it and the key of its title.
struct MenuWindow {
  const char* item;
  const char* title_key;
  bool modal;
  std::function<bool(QWidget*)> is_it;
  // The item disabled while a modal window is up: its own, or none for the label pop-ups.
  std::string disabled_item = "own";
};

template <class W>
std::function<bool(QWidget*)> Is() {
  return [](QWidget* w) { return qobject_cast<W*>(w) != nullptr; };
}

TEST_F(MainWindowMenuTest, EachWindowOpensFromItsItemInTheChosenLanguage) {
  UseEnglish();
  // A real storm drawn first, so the cyclone information has one to show.
  Globals().open_file_queue = {std::string(VANTOREL_TESTDATA_DIR "/atcf/bwp112014.dat")};
  MainWindow* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(LanguageName(), "English");
  RunQueuedFiles();
  ASSERT_FALSE(Globals().current_track_file.empty());
  MinimapWindow* minimap = window->Area().Minimap();

  const std::vector<MenuWindow> windows = {
      // The folder search shares the open item's lock with the open dialog.
      {"main.menu.file.open_all", "open", true, Is<OpenFolderWindow>(), "main.menu.file.open"},
      {"main.menu.file.internet.btk", "btk", true, Is<BdeckWindow>()},
      {"main.menu.file.info", "info", false, Is<CycloneInfoWindow>()},
      {"main.menu.window.minimap", "minimap", false, Is<MinimapWindow>()},
      {"main.menu.setting.view.setting", "view", true, Is<ViewModeWindow>()},
      {"main.menu.setting.other", "setting", true, Is<ProgramSettingsWindow>()},
      {"main.menu.tool.catch.setting", "catch", true, Is<CaptureSettingsWindow>()},
      {"main.menu.tool.remark", "remark", true, Is<RemarksWindow>()},
      {"main.menu.tool.other.lost_check", "lost", false, Is<MissingFilesWindow>()},
      {"main.menu.help.language", "language", true, Is<LanguageWindow>()},
      {"main.menu.help.appinfo", "appinfo", false, Is<AboutWindow>()},
      {"main.menu.rightclick.label1.modify", "label", true, Is<LabelSettingsWindow>(), ""},
      {"main.menu.rightclick.label2.modify", "label", true, Is<LabelSettingsWindow>(), ""},
      {"main.menu.rightclick.label3.modify", "label", true, Is<LabelSettingsWindow>(), ""},
  };
  for (const MenuWindow& w : windows) {
    SCOPED_TRACE(w.item);
    QAction* item = window->Menu().Action(w.item);
    ASSERT_NE(item, nullptr);
    QAction* locked = w.disabled_item == "own" ? item : window->Menu().Action(w.disabled_item);
    ASSERT_TRUE(item->isEnabled());
    const std::string title = EnglishTitle(w.title_key);
    ASSERT_FALSE(title.empty());
    minimap->show();
    if (w.modal) {
      // Looked at while its modal loop runs, then closed.
      bool seen = false, minimap_hidden = false, item_disabled = false;
      std::string shown_title;
      QWidget* parent = nullptr;
      const auto look = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !w.is_it(modal)) return false;
        seen = true;
        shown_title = modal->windowTitle().toStdString();
        parent = modal->parentWidget();
        minimap_hidden = !minimap->isVisible();
        item_disabled = locked != nullptr && !locked->isEnabled();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
          dialog->reject();
        } else {
          modal->close();
        }
        return true;
      };
      std::function<void(int)> poll = [&](int tries) {
        if (!look() && tries > 0) QTimer::singleShot(10, [&poll, tries] { poll(tries - 1); });
      };
      QTimer::singleShot(0, [&poll] { poll(1000); });
      item->trigger();
      EXPECT_TRUE(seen);
      EXPECT_EQ(shown_title, title);
      EXPECT_EQ(parent, window);
      EXPECT_TRUE(minimap_hidden);
      EXPECT_EQ(item_disabled, locked != nullptr);
      EXPECT_TRUE(item->isEnabled());
      if (locked != nullptr) {
        EXPECT_TRUE(locked->isEnabled());
      }
      EXPECT_TRUE(minimap->isVisible());
    } else {
      if (w.is_it(minimap)) minimap->hide();
      item->trigger();
      QWidget* shown = nullptr;
      EXPECT_TRUE(WaitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (top->isVisible() && w.is_it(top)) shown = top;
        }
        return shown != nullptr;
      }));
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->windowTitle().toStdString(), title);
      if (shown != minimap) shown->close();
    }
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace vantorel
