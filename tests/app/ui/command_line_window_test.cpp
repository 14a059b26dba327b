/*
 * Tests the window that asks how to process the files queued on the command line. Each test fills
 * a temporary program folder with a settings file, a plain-sea 1800 x 900 map picture, color.dll
 * and two b-decks. It then loads the window from Globals().open_file_queue, clicks its radios and
 * buttons, and checks the main window, the pictures written and the calls ScriptedServices
 * recorded. Message and save answers are scripted in services_ before Start is clicked.
 * CloseWindows must run between loads within one test as well as at tear-down, because a closed
 * main window leaves its alert handler, a pending exit and an application exit behind.
 */
#include "app/ui/command_line_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>

#include "app/main_commands.h"
#include "app/ui/main_window.h"
#include "app/ui/start_window.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/runtime_error.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/settings.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"

namespace vantorel {
namespace {

// The map picture holds this one colour only, so any other colour on the canvas or in a saved
// picture counts as drawn.
const QColor kSea(10, 120, 200);

// With VANTOREL_SAVE_PICTURES set, a photograph of the window goes to /tmp for a look.
void KeepPhoto(QWidget& window, const char* name) {
  if (std::getenv("VANTOREL_SAVE_PICTURES") == nullptr) return;
  // Pending events run first so the window is laid out before it is grabbed.
  QApplication::processEvents();
  window.grab().save(QStringLiteral("/tmp/vantorel_%1.png").arg(QString::fromUtf8(name)));
}

class CommandLineWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    // An exit left pending by an earlier test would otherwise still be set when this one starts.
    ClearPendingExit();
    // Not a first run; the scale-1 map (1800 x 900) keeps the drawing small.
    Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\nView=1\r\n");
    // Filled with kSea alone, so DrawnPixels is 0 until a track lands on the canvas.
    QImage map(1800, 900, QImage::Format_RGB32);
    map.fill(kSea);
    MakeDirectoryPath(Path("nasa"));
    ASSERT_TRUE(map.save(QString::fromStdString(Path("nasa/nasa_1.png"))));
    std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", Path("color.dll"));
    MakeDirectoryPath(Path("in"));
    // decks_ keeps the paths of the copies in "in", which is where mode 1 writes each picture as
    // the deck's path plus ".png".
    for (const char* deck : {"bwp042014.dat", "bwp022014.dat"}) {
      std::filesystem::copy_file(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + deck, Path(std::string("in/") + deck));
      decks_.push_back(Path(std::string("in/") + deck));
    }
  }
  void TearDown() override {
    // The windows go before the base tear-down removes the folder they read and write.
    CloseWindows();
    TempProgramFolderTest::TearDown();
  }
  void CloseWindows() {
    // window_ is a QPointer, so a window already removed by a deferred delete is not deleted
    // twice.
    if (window_) delete window_.data();
    delete MainWindowInstance();
    // Flushes the deleteLater calls, so windows that are closing are really gone before the next
    // load or check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetRuntimeErrorHandler(nullptr);  // the main window installed the alert
    ClearPendingExit();
    ForgetApplicationExit();  // a closed main window asked the application to end
  }
  void Load(std::vector<std::string> queue) {
    // The queue is set first because the window reads it when it loads, e.g. two entries give the
    // label "您正在将 2 个文件…".
    Globals().open_file_queue = std::move(queue);
    window_ = LoadCommandLineWindow();
    // end_program is replaced only when a window comes back, and it records each code instead of
    // ending the process, e.g. Cancel leaves {0}.
    if (window_) window_->end_program = [this](int code) { exit_codes_.push_back(code); };
  }
  // Pixels of the map canvas that are not the plain sea of the map picture.
  int DrawnPixels() const {
    // Converted to RGB32 so every pixel is compared with kSea in one format.
    const QImage image = MainWindowInstance()->Area().MapCanvasWidget()->Image().convertToFormat(QImage::Format_RGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) drawn += image.pixelColor(x, y) != kSea ? 1 : 0;
    }
    return drawn;
  }
  std::vector<std::string> PngFilesUnder(const std::string& folder) const {
    std::vector<std::string> found;
    // Called with Path("") to search the whole program folder, subfolders included.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      // The map pictures and the map cache are no captures.
      if (entry.path().extension() == ".png" && entry.path().parent_path().filename() != "nasa" &&
          entry.path() != std::filesystem::path(Path("Map.png"))) {
        found.push_back(entry.path().string());
      }
    }
    return found;
  }

  ScriptedServices services_;
  ScopedServices scoped_{&services_};
  QPointer<CommandLineWindow> window_;
  std::vector<int> exit_codes_;
  std::vector<std::string> decks_;
};

TEST_F(CommandLineWindowTest, AsksWithNoModeChosenAndTheStartButtonWaitingForOne) {
  // Non-default values are set beforehand, so the checks below prove that loading resets them to
  // kNone and kTrackArea.
  Globals().batch_mode = BatchMode::kMergeNoSave;
  Globals().batch_image_kind = BatchImageKind::kLatestPosition;
  Load({"a.dat", "b.dat"});
  ASSERT_TRUE(window_);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Globals().batch_mode, BatchMode::kNone);
  EXPECT_EQ(Globals().batch_image_kind, BatchImageKind::kTrackArea);
  EXPECT_EQ(window_->size(), QSize(352, 176));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("命令行处理设置："));
  EXPECT_EQ(window_->CountLabel()->text(), QStringLiteral("您正在将 2 个文件用此程序打开。请选择处理方式："));
  for (QRadioButton* radio : {window_->SaveEachRadio(), window_->MergeSaveRadio(), window_->MergeNoSaveRadio()}) {
    EXPECT_FALSE(radio->isChecked());
  }
  EXPECT_TRUE(window_->TrackAreaRadio()->isChecked());
  // Start stays disabled until one of the three modes is chosen.
  EXPECT_FALSE(window_->StartButton()->isEnabled());
  KeepPhoto(*window_, "command_line_window");
  window_->MergeNoSaveRadio()->click();
  EXPECT_TRUE(window_->StartButton()->isEnabled());
  // The kinds are a group of their own.
  window_->LatestPositionRadio()->click();
  EXPECT_TRUE(window_->MergeNoSaveRadio()->isChecked());
  EXPECT_FALSE(window_->TrackAreaRadio()->isChecked());

  Put("Language/English.lang",
      "[language]\r\nconsole.title=Command line\r\nconsole.unit.independent_save=One by one (&1)\r\n"
      "console.unit.start=&Start\r\nconsole.unit.hint=Note\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  // The window is renamed only when told to; SetLanguage alone does not reach it.
  window_->ApplyCommandLineWindowLanguage();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Command line"));
  EXPECT_EQ(window_->SaveEachRadio()->text(), QStringLiteral("One by one (&1)"));
  EXPECT_EQ(window_->StartButton()->text(), QStringLiteral("&Start"));
  EXPECT_EQ(window_->MergeSaveRadio()->text(), QStringLiteral("合并处理并保存地图 (&2)"));  // not in the file
  EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(CommandLineWindowTest, AnEmptyQueueLeavesNoWindow) {
  // With nothing queued, the window comes back hidden and is removed on the next deferred delete,
  // and no main window is made.
  Load({});
  ASSERT_TRUE(window_);
  EXPECT_FALSE(window_->isVisible());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
  EXPECT_EQ(MainWindowInstance(), nullptr);
}

TEST_F(CommandLineWindowTest, CancelAndTheCloseBoxEndTheProgramWithoutAMainWindow) {
  Load({"a.dat"});
  window_->ExitButton()->click();
  EXPECT_EQ(exit_codes_, std::vector<int>{0});
  // The first window is deleted before the second Load reuses window_.
  delete window_.data();
  Load({"a.dat"});
  window_->close();
  EXPECT_EQ(exit_codes_, (std::vector<int>{0, 0}));
  EXPECT_EQ(MainWindowInstance(), nullptr);
  // No Form.tfm shows that leaving this way saved no settings.
  EXPECT_FALSE(FileExists(Path("Form.tfm")));  // nothing was saved
}

TEST_F(CommandLineWindowTest, SkipOpensTheMainWindowWithTheQueueUndrawn) {
  // c.dat, d.dat and e.dat do not exist; Skip must keep the queue as given all the same.
  const std::vector<std::string> queue = {decks_[0], decks_[1], Path("in/c.dat"), Path("in/d.dat"), Path("in/e.dat")};
  // A start window is open so that Skip has somewhere to write its status line.
  auto* start = new StartWindow(nullptr, [] {});
  Load(queue);
  window_->MergeSaveRadio()->click();  // chosen, then skipped after all
  window_->SkipButton()->click();
  EXPECT_TRUE(start->StatusLines().contains(QStringLiteral("正在载入主窗口 ..")));
  ASSERT_NE(MainWindowInstance(), nullptr);
  EXPECT_TRUE(MainWindowInstance()->isVisible());
  // Queued work gets its turn here; the queue staying unchanged and the canvas staying blank show
  // that Skip drew nothing.
  QApplication::processEvents();
  EXPECT_EQ(Globals().open_file_queue, queue);
  EXPECT_EQ(Globals().batch_mode, BatchMode::kNone);
  EXPECT_FALSE(FolderExists(Path("Data/bdeck")));
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_EQ(DrawnPixels(), 0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
  EXPECT_EQ(StartWindowInstance(), nullptr);
}

TEST_F(CommandLineWindowTest, ModeOneSavesEachPictureBesideItsFileAndClearsTheMap) {
  Load(decks_);
  window_->SaveEachRadio()->click();
  // The one Yes answers the report shown after the run.
  services_.message_answers = {MsgResult::Yes};
  window_->StartButton()->click();
  ASSERT_NE(MainWindowInstance(), nullptr);
  EXPECT_TRUE(MainWindowInstance()->isVisible());
  // Mode 1 asks for no file name: each picture goes beside its deck.
  EXPECT_EQ(services_.CountOf("save"), 0u);
  for (const std::string& deck : decks_) {
    const auto png = testing::ProbePngFile(deck + ".png");
    ASSERT_TRUE(png) << deck;
    EXPECT_EQ(png->channels, 3);
    EXPECT_GE(png->width, 640);
  }
  EXPECT_EQ(PngFilesUnder(Path("")).size(), 2u);
  EXPECT_EQ(DrawnPixels(), 0);  // cleared after the last picture too
  const auto report = services_.CallsOf("message");
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].buttons, MsgButtons::YesNo);
  // The alert is switched on once and off once, around the report.
  EXPECT_EQ(services_.CountOf("alert"), 1u);
  EXPECT_EQ(services_.CountOf("alert_off"), 1u);
  EXPECT_EQ(Globals().batch_mode, BatchMode::kNone);
  EXPECT_TRUE(Globals().open_file_queue.empty());
  EXPECT_FALSE(MainWindowInstance()->Ending());
}

TEST_F(CommandLineWindowTest, ModeOneSavesThePictureOfTheChosenKind) {
  // Sizes no track area can have: the latest position's picture is "CWidth" x "CHeight" around
  // the last fix, the track area's the track's box widened to at least "MinWidth" x "MinHeight".
  const std::string settings =
      "[ZENTHA]\r\nNormalExit=1\r\nView=1\r\n"
      "[images]\r\nCWidth=321\r\nCHeight=123\r\nMinWidth=700\r\nMinHeight=500\r\n";
  // Two rounds in one test, each with fresh settings and new windows; CloseWindows at the end lets
  // the next Load start over.
  for (const bool latest_position : {false, true}) {
    SCOPED_TRACE(latest_position ? "latest position" : "track area");
    Put("Settings.ini", settings);
    Load({decks_[0]});
    window_->SaveEachRadio()->click();
    (latest_position ? window_->LatestPositionRadio() : window_->TrackAreaRadio())->click();
    services_.message_answers = {MsgResult::Yes};
    window_->StartButton()->click();
    ASSERT_NE(MainWindowInstance(), nullptr);
    const QImage picture(QString::fromStdString(decks_[0] + ".png"));
    ASSERT_FALSE(picture.isNull());
    if (latest_position) {
      EXPECT_EQ(picture.size(), QSize(321, 123));
    } else {
      EXPECT_GE(picture.width(), 700);
      EXPECT_GE(picture.height(), 500);
    }
    if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) {
      picture.save(QStringLiteral("/tmp/vantorel_batch_kind_%1.png").arg(latest_position ? 1 : 0));
    }
    // The picture shows the map and the drawn track on it.
    int sea = 0, drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, y);
        sea += colour == kSea ? 1 : 0;
        drawn += colour != kSea && colour != QColor(0, 0, 128) ? 1 : 0;
      }
    }
    EXPECT_GT(sea, 0);
    EXPECT_GT(drawn, 0);
    if (latest_position) {
      // The last fix is the picture's centre.
      int near_centre = 0;
      // A 7 x 7 box around the centre, e.g. for 321 x 123 it is x 157..163 and y 58..64.
      for (int y = picture.height() / 2 - 3; y <= picture.height() / 2 + 3; ++y) {
        for (int x = picture.width() / 2 - 3; x <= picture.width() / 2 + 3; ++x) {
          near_centre += picture.pixelColor(x, y) != kSea ? 1 : 0;
        }
      }
      EXPECT_GT(near_centre, 0);
    }
    RemoveFile(decks_[0] + ".png");
    CloseWindows();
  }
}

TEST_F(CommandLineWindowTest, NoInTheReportEndsTheProgramWithTheSettingsSaved) {
  // A member-function pointer picks the mode radio, so the same steps run for mode 1 and mode 2.
  for (QRadioButton* (CommandLineWindow::*radio)() const :
       {&CommandLineWindow::SaveEachRadio, &CommandLineWindow::MergeSaveRadio}) {
    Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\nView=1\r\n");
    Load(decks_);
    (window_->*radio)()->click();
    window_->LatestPositionRadio()->click();
    services_.message_answers = {MsgResult::No};
    // Only mode 2 takes this answer for its one map; mode 1 writes beside the decks.
    services_.save_answers = {Path("one.png")};
    window_->StartButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Answering No removes the main window without going through end_program, which is why
    // exit_codes_ stays empty.
    EXPECT_EQ(MainWindowInstance(), nullptr);
    EXPECT_TRUE(LastExitWasClean());
    EXPECT_TRUE(FileExists(Path("Form.tfm")));
    EXPECT_TRUE(exit_codes_.empty());
    // Removed so the second round's check cannot pass on the first round's file.
    RemoveFile(Path("Form.tfm"));
  }
  // Mode 1 with the latest-position kind wrote both pictures before the report.
  EXPECT_TRUE(FileExists(decks_[0] + ".png"));
  EXPECT_TRUE(FileExists(decks_[1] + ".png"));
  EXPECT_TRUE(FileExists(Path("one.png")));
}

TEST_F(CommandLineWindowTest, ModeTwoAsksOnceForTheOneMap) {
  Load(decks_);
  window_->MergeSaveRadio()->click();
  services_.save_answers = {Path("map.png")};
  services_.message_answers = {MsgResult::Yes};
  window_->StartButton()->click();
  ASSERT_NE(MainWindowInstance(), nullptr);
  EXPECT_EQ(services_.CountOf("save"), 1u);
  const auto png = testing::ProbePngFile(Path("map.png"));
  ASSERT_TRUE(png);
  // The saved map has the full size of the scale-1 map picture.
  EXPECT_EQ(png->width, 1800);
  EXPECT_EQ(png->height, 900);
  EXPECT_EQ(PngFilesUnder(Path("")), std::vector<std::string>{Path("map.png")});
  EXPECT_GT(DrawnPixels(), 0);  // both tracks stay on the map
  // The attention signal is on around the save dialog and again around the report.
  std::vector<std::string> kinds;
  for (const auto& call : services_.Calls()) {
    // Beeps are left out so that only the order of the alert, save and message calls is compared.
    if (call.kind != "beep") kinds.push_back(call.kind);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"alert", "save", "alert_off", "alert", "message", "alert_off"}));
}

TEST_F(CommandLineWindowTest, ModeThreeDrawsEverythingAndSavesNothing) {
  Load(decks_);
  window_->MergeNoSaveRadio()->click();
  // No answers are scripted, because this mode saves nothing and its report offers only OK.
  window_->StartButton()->click();
  ASSERT_NE(MainWindowInstance(), nullptr);
  EXPECT_EQ(services_.CountOf("save"), 0u);
  EXPECT_TRUE(PngFilesUnder(Path("")).empty());
  EXPECT_GT(DrawnPixels(), 0);
  const auto report = services_.CallsOf("message");
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].text, "路径绘画完成。");
  EXPECT_EQ(report[0].buttons, MsgButtons::Ok);
  // The converted tracks are left under Data/bdeck even though no picture is saved.
  EXPECT_TRUE(FileExists(Path("Data/bdeck/bwp042014.tcl")));
  EXPECT_TRUE(FileExists(Path("Data/bdeck/bwp022014.tcl")));
}

}  // namespace
}  // namespace vantorel
