// The automatic-update window: its boxes and states, the timer's intervals and counted runs,
// the close question, hiding, the output dialog, its language texts and F12 showing the same
// window again. Cycles run with a stand-in of the b-deck window's automatic mode.
#include "windows/ui/auto_update_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "mapview/recording_map_view_host.h"
#include "online/remote_download.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"
#include "windows/remarks_file.h"

namespace vantorel {
namespace {

// Each test gets a window whose hooks record what it does. run_slot stands for one slot of a
// cycle: it logs the slot-1 call as a new cycle and writes a small track for each slot up to
// storms_. Tests can therefore count cycles and see how many storms a cycle yielded.
class AutoUpdateWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetMapViewHost(&host_);
    // Copies the shipped Present.ini remarks file into the temporary program folder. If that asset
    // cannot be read, an empty file is written rather than failing the setup.
    Put("Remarks/Present.ini",
        ReadWholeFile(std::string(VANTOREL_SOURCE_DIR) + "/assets/Remarks/Present.ini").value_or(""));
    // These two stored sources are what the window must show on opening. The run_slot hook below
    // never fetches from them.
    Put("Settings.ini", "[ZAV]\r\nHTTP1=\"http://127.0.0.1:1/dat/\"\r\nHTTP2=\"http://127.0.0.1:1/fst/\"\r\n");
    // The window derives its default output picture from this folder, giving out/Latest.png in the
    // first test.
    Globals().last_export_folder = Path("out");
    MakeDirectoryPath(Path("out"));
    // Logs every enable or disable of the main window's controls in order, so a test can compare
    // the whole sequence. For example, {true, false, true} means opened, started, then finished a
    // one-run job.
    hooks_.set_main_controls_enabled = [this](bool enabled) { main_controls_.push_back(enabled); };
    hooks_.cycle.run_slot = [this](const AutoBdeckSources& sources) {
      // The window calls the hook once per slot with Globals().auto_update_slot set. Only slot 1
      // is counted, so cycles_ counts cycles rather than slots.
      const int n = Globals().auto_update_slot;
      if (n == 1) {
        ++cycles_;
        seen_sources_ = sources;
        // Records whether Stop could be pressed while the cycle was running.
        stop_enabled_in_cycle_ = window_->StopButton()->isEnabled();
        // Lets a test act from inside a running cycle, for example clicking Close or requesting a
        // drawing stop.
        if (during_cycle_) during_cycle_();
      }
      // Slots past storms_ report no item, which ends the cycle. With storms_ = 2, slots 1 and 2
      // load and slot 3 ends it, which is why LastCycle().labels holds two entries.
      if (n > storms_) return AutoSlotOutcome::kNoItem;
      // The track line depends on the slot: slot 2 writes WP02 with intensity 40, that is 20 * 2.
      Put("T2.tcl", "@ TCL 1.1\r\nWP0" + std::to_string(n) + " W 202309150600 12.3 140.5 " + std::to_string(20 * n) +
                        " 1000 TS NAME 45 \r\n");
      return AutoSlotOutcome::kLoaded;
    };
    // The drawers do nothing. The cycle only needs them set, since the tests check labels and the
    // exported picture, not drawing.
    drawers_.best_track = [](const std::string&, int) {};
    drawers_.forecast = [](const std::string&) {};
    drawers_.radii = [](const std::string&) {};
    hooks_.cycle.drawers = &drawers_;
  }
  void TearDown() override {
    // Deleting through QPointer's data is harmless when the window already destroyed itself after
    // a confirmed close, because the pointer is then null.
    delete window_.data();
    SetMapViewHost(nullptr);
    // Forgets the b-deck ids loaded by cycles, so the next test starts with none.
    ClearLoadedBdeckIds();
    TempProgramFolderTest::TearDown();
  }
  // Builds the window with the fixture's hooks and runs its creation handler directly. The
  // QPointer member lets tests notice if the window later deletes itself.
  AutoUpdateWindow& Open() {
    window_ = new AutoUpdateWindow(nullptr, hooks_);
    window_->OnAutoUpdateWindowCreated(nullptr);
    return *window_;
  }
  // True only when all four settings groups are enabled. SettingsDisabled is not its negation: a
  // mix of enabled and disabled groups fails both checks.
  static bool SettingsEnabled(const AutoUpdateWindow& w) {
    return w.SourcesGroup()->isEnabled() && w.RemarksGroup()->isEnabled() && w.GeneralGroup()->isEnabled() &&
           w.OutputGroup()->isEnabled();
  }
  static bool SettingsDisabled(const AutoUpdateWindow& w) {
    return !w.SourcesGroup()->isEnabled() && !w.RemarksGroup()->isEnabled() && !w.GeneralGroup()->isEnabled() &&
           !w.OutputGroup()->isEnabled();
  }

  RecordingMapViewHost host_{360, 180};
  BdeckResultDrawers drawers_;
  AutoUpdateWindowHooks hooks_;
  QPointer<AutoUpdateWindow> window_;
  std::vector<bool> main_controls_;
  int cycles_ = 0;
  int storms_ = 2;
  AutoBdeckSources seen_sources_;
  bool stop_enabled_in_cycle_ = true;
  std::function<void()> during_cycle_;
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

TEST_F(AutoUpdateWindowTest, OpensStoppedWithTheBdeckSourcesAndLatestPngInTheExportFolder) {
  AutoUpdateWindow& w = Open();
  EXPECT_EQ(w.width(), 392);
  EXPECT_EQ(w.height(), 272);
  // The title is the state text, a dash, then the window's name. Here the state text is the
  // stopped one.
  EXPECT_EQ(w.windowTitle().toStdString(), "未开始 - 自动更新行为设定");
  EXPECT_EQ(w.DatSourceBox()->currentText().toStdString(), "http://127.0.0.1:1/dat/");
  EXPECT_EQ(w.FstSourceBox()->currentText().toStdString(), "http://127.0.0.1:1/fst/");
  EXPECT_EQ(w.DatSourceBox()->count(), 4);
  EXPECT_EQ(w.FstSourceBox()->count(), 4);
  // Defaults are a DAT zone of 0 hours, a local zone of 8 hours, an interval of 5 minutes and 1
  // run.
  EXPECT_EQ(w.DatZoneBox()->text(), "0");
  EXPECT_EQ(w.LocalZoneBox()->text(), "8");
  EXPECT_EQ(w.IntervalBox()->text(), "5");
  EXPECT_EQ(w.RunsBox()->text(), "1");
  EXPECT_EQ(w.OutputPathBox()->text().toStdString(), Path("out/Latest.png"));
  EXPECT_EQ(w.DialogFileName(), Path("out/Latest.png"));
  EXPECT_FALSE(w.Started());
  EXPECT_TRUE(SettingsEnabled(w));
  EXPECT_TRUE(w.StartButton()->isEnabled());
  EXPECT_FALSE(w.StopButton()->isEnabled());
  EXPECT_FALSE(w.CycleTimer()->isActive());
  // Opening enables the main controls exactly once and nothing more.
  EXPECT_EQ(main_controls_, (std::vector<bool>{true}));
  // The two check boxes rule their boxes.
  w.UnlimitedCheck()->setChecked(true);
  EXPECT_FALSE(w.RunsBox()->isEnabled());
  w.UnlimitedCheck()->setChecked(false);
  EXPECT_TRUE(w.RunsBox()->isEnabled());
  w.ExportImageCheck()->setChecked(false);
  EXPECT_FALSE(w.OutputPathBox()->isEnabled());
  w.ExportImageCheck()->setChecked(true);
  EXPECT_TRUE(w.OutputPathBox()->isEnabled());
  // Opening the window wrote nothing of its own.
  EXPECT_EQ(ReadWholeFile(Path("Settings.ini")).value_or(""),
            "[ZAV]\r\nHTTP1=\"http://127.0.0.1:1/dat/\"\r\nHTTP2=\"http://127.0.0.1:1/fst/\"\r\n");
}

TEST_F(AutoUpdateWindowTest, OneCycleTwoSecondsAfterStartThenStoppedAgain) {
  AutoUpdateWindow& w = Open();
  w.DatZoneBox()->setText("1.5");
  w.LocalZoneBox()->setText("9");
  // Start does not wait for the interval box's 5 minutes. The first cycle is scheduled 2000 ms
  // later, as the interval check below shows.
  w.StartButton()->click();
  EXPECT_TRUE(w.Started());
  EXPECT_TRUE(SettingsDisabled(w));
  EXPECT_FALSE(w.StartButton()->isEnabled());
  EXPECT_TRUE(w.StopButton()->isEnabled());
  EXPECT_TRUE(w.CycleTimer()->isActive());
  EXPECT_EQ(w.CycleTimer()->interval(), 2000);
  EXPECT_EQ(main_controls_, (std::vector<bool>{true, false}));

  w.OnAutoUpdateTimerTick();
  EXPECT_EQ(cycles_, 1);
  // Stop is disabled for the length of a cycle, so it cannot be pressed mid-cycle.
  EXPECT_FALSE(stop_enabled_in_cycle_);  // no Stop in the middle of a cycle
  EXPECT_EQ(seen_sources_.dat_source, "http://127.0.0.1:1/dat/");
  // The zone text "1.5" reaches the cycle as the number 1.5 hours.
  EXPECT_EQ(seen_sources_.dat_zone_hours, 1.5);
  EXPECT_EQ(seen_sources_.local_zone_hours, 9);
  EXPECT_EQ(w.RunCount(), 1);
  EXPECT_EQ(w.LastCycle().labels.size(), 2u);
  // One run asked for: the window is stopped again.
  EXPECT_FALSE(w.Started());
  EXPECT_FALSE(w.CycleTimer()->isActive());
  EXPECT_TRUE(SettingsEnabled(w));
  EXPECT_EQ(main_controls_, (std::vector<bool>{true, false, true}));
  // A completed cycle with the export box checked writes the picture to the output path.
  EXPECT_TRUE(FileExists(Path("out/Latest.png")));
  EXPECT_TRUE(services_.CallsOf("message").empty());
}

TEST_F(AutoUpdateWindowTest, CountedUnlimitedAndZeroIntervals) {
  AutoUpdateWindow& w = Open();
  w.RunsBox()->setText("3");
  w.IntervalBox()->setText("1.5");
  w.StartButton()->click();
  w.OnAutoUpdateTimerTick();
  EXPECT_EQ(w.RunCount(), 1);
  EXPECT_TRUE(w.Started());
  // After the first of three runs, the timer waits the interval box's value in milliseconds: 1.5
  // minutes × 60000 = 90000.
  EXPECT_EQ(w.CycleTimer()->interval(), 90000);
  EXPECT_TRUE(w.CycleTimer()->isActive());
  w.OnAutoUpdateTimerTick();
  w.OnAutoUpdateTimerTick();
  EXPECT_EQ(cycles_, 3);
  // Three ticks used up the three counted runs, so the window stopped by itself.
  EXPECT_FALSE(w.Started());

  // Unlimited: the runs are not counted and the timer always comes back.
  w.UnlimitedCheck()->setChecked(true);
  // 35791 minutes × 60000 = 2147460000 ms still fits in a signed 32-bit int (maximum 2147483647).
  // 35792 would need 2147520000 and is refused in the next test.
  w.IntervalBox()->setText("35791");
  w.StartButton()->click();
  for (int i = 0; i < 4; ++i) w.OnAutoUpdateTimerTick();
  // Three cycles from the counted job plus four unlimited ticks give 7.
  EXPECT_EQ(cycles_, 7);
  // In unlimited mode RunCount stays at 0 because runs are not counted.
  EXPECT_EQ(w.RunCount(), 0);
  EXPECT_TRUE(w.Started());
  EXPECT_EQ(w.CycleTimer()->interval(), 2147460000);
  w.StopButton()->click();
  EXPECT_FALSE(w.Started());
  EXPECT_FALSE(w.CycleTimer()->isActive());

  // An interval of 0 with cycles to go: started, but no timer, until Stop.
  w.IntervalBox()->setText("0");
  w.StartButton()->click();
  // With an interval of 0 the tick runs a cycle but does not restart the timer. The window stays
  // started until Stop.
  w.OnAutoUpdateTimerTick();
  EXPECT_TRUE(w.Started());
  EXPECT_FALSE(w.CycleTimer()->isActive());
  EXPECT_TRUE(w.StopButton()->isEnabled());
  // Stop clears the global remark file and the slot number set by a cycle, even when set as here
  // between cycles.
  Globals().auto_remark_file = "Present.ini";
  Globals().auto_update_slot = 4;
  w.StopButton()->click();
  EXPECT_FALSE(w.Started());
  EXPECT_EQ(Globals().auto_remark_file, "");
  EXPECT_EQ(Globals().auto_update_slot, 0);
}

TEST_F(AutoUpdateWindowTest, AnIntervalTheTimerCannotCountIsRefusedAtStart) {
  AutoUpdateWindow& w = Open();
  // 35792 overflows the timer as shown above, -1 is below the range, and 1e12 is far above it.
  // Each is refused with one message.
  for (const char* interval : {"35792", "-1", "1e12"}) {
    services_.ClearCalls();
    w.IntervalBox()->setText(interval);
    w.StartButton()->click();
    EXPECT_FALSE(w.Started()) << interval;
    EXPECT_FALSE(w.CycleTimer()->isActive()) << interval;
    ASSERT_EQ(services_.CallsOf("message").size(), 1u) << interval;
    EXPECT_EQ(services_.CallsOf("message")[0].text, "间隔时间必须在 0 到 35791 分钟之间。");
  }
  // A refused start never touched the main controls.
  EXPECT_EQ(main_controls_, (std::vector<bool>{true}));
}

TEST_F(AutoUpdateWindowTest, ATickWaitsForAnotherDrawingRun) {
  AutoUpdateWindow& w = Open();
  w.StartButton()->click();
  Globals().queue_run_active = true;
  // While another drawing run is active, the tick skips the cycle and re-arms the timer with the
  // same 2000 ms wait instead of counting a run.
  w.OnAutoUpdateTimerTick();
  EXPECT_EQ(cycles_, 0);
  EXPECT_EQ(w.RunCount(), 0);
  EXPECT_TRUE(w.CycleTimer()->isActive());
  EXPECT_EQ(w.CycleTimer()->interval(), 2000);
  Globals().queue_run_active = false;

  // The guard refuses the run after all: the cycle is not counted and tried again.
  bool refuse = true;
  // Destroys the first window now, so a second one can be opened with the run_guarded hook
  // installed. Deferred deletion only happens when these events are flushed.
  window_->deleteLater();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // run_guarded wraps each cycle. Returning false means the guard refused to run it, and the cycle
  // function is then never called.
  hooks_.run_guarded = [&refuse](const std::function<void()>& cycle) {
    if (refuse) return false;
    cycle();
    return true;
  };
  AutoUpdateWindow& guarded = Open();
  guarded.StartButton()->click();
  guarded.OnAutoUpdateTimerTick();
  // A refused cycle is not counted, and the window retries after another 2000 ms.
  EXPECT_EQ(cycles_, 0);
  EXPECT_EQ(guarded.RunCount(), 0);
  EXPECT_TRUE(guarded.Started());
  EXPECT_EQ(guarded.CycleTimer()->interval(), 2000);
  refuse = false;
  guarded.OnAutoUpdateTimerTick();
  EXPECT_EQ(cycles_, 1);
  EXPECT_FALSE(guarded.Started());
}

TEST_F(AutoUpdateWindowTest, TheCloseQuestionHidingAndTheFramesClose) {
  AutoUpdateWindow& w = Open();
  w.show();
  // The frame's close and the hide button only hide it.
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(window_.isNull());
  w.show();
  w.HideButton()->click();
  EXPECT_FALSE(w.isVisible());

  // No: the window stays.
  services_.message_answers = {MsgResult::No};
  w.CloseButton()->click();
  // The click only disables Close. The question is asked once events are processed, and the button
  // comes back after the No answer.
  EXPECT_FALSE(w.CloseButton()->isEnabled());
  QApplication::processEvents();
  EXPECT_TRUE(w.CloseButton()->isEnabled());
  ASSERT_EQ(services_.CallsOf("message").size(), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "关闭之后当前自定义配置将清除。\r\n是否继续退出？");
  EXPECT_EQ(services_.CallsOf("message")[0].buttons, MsgButtons::YesNo);

  // Yes while a run is started: the message names the stop button.
  services_.ClearCalls();
  w.StartButton()->click();
  // Yes answers the question, and Ok answers the follow-up message refusing to close while a run
  // is started.
  services_.message_answers = {MsgResult::Yes, MsgResult::Ok};
  w.CloseButton()->click();
  QApplication::processEvents();
  ASSERT_FALSE(window_.isNull());
  ASSERT_EQ(services_.CallsOf("message").size(), 2u);
  EXPECT_EQ(services_.CallsOf("message")[1].text,
            "任务正在执行中，暂时不能关闭当前功能。\r\n请等待数据处理完成或单击“结束”来结束任务。");
  EXPECT_TRUE(w.CloseButton()->isEnabled());
  // The refused close leaves the run started.
  EXPECT_TRUE(w.Started());

  // Yes once stopped: the window is gone, with its settings.
  w.StopButton()->click();
  services_.message_answers = {MsgResult::Yes};
  w.CloseButton()->click();
  QApplication::processEvents();
  // The confirmed close deletes the window later, so deferred deletions are flushed before
  // checking the pointer.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
  // The shared instance is cleared together with the window.
  EXPECT_EQ(AutoUpdateWindowInstance(), nullptr);
}

TEST_F(AutoUpdateWindowTest, StopBeforeTheFirstTickMeansNoCycle) {
  AutoUpdateWindow& w = Open();
  w.StartButton()->click();
  EXPECT_TRUE(w.CycleTimer()->isActive());
  w.StopButton()->click();
  EXPECT_FALSE(w.CycleTimer()->isActive());
  // A tick arriving after Stop must neither run a cycle nor restart the timer.
  w.OnAutoUpdateTimerTick();  // a tick already on its way
  EXPECT_EQ(cycles_, 0);
  EXPECT_EQ(w.RunCount(), 0);
  EXPECT_FALSE(w.Started());
  EXPECT_FALSE(w.CycleTimer()->isActive());
  EXPECT_TRUE(SettingsEnabled(w));
  // No cycle ran, so no picture was exported.
  EXPECT_FALSE(FileExists(Path("out/Latest.png")));
}

TEST_F(AutoUpdateWindowTest, TheWindowsCloseHideAndFrameDuringACycle) {
  AutoUpdateWindow& w = Open();
  w.show();
  w.RunsBox()->setText("2");
  w.StartButton()->click();
  // During the cycle the close question is answered Yes: the run is started, so the window
  // stays and says why; hiding and the frame's close hide it; the cycle goes on.
  services_.message_answers = {MsgResult::Yes, MsgResult::Ok};
  bool close_enabled_after_question = false;
  // Acts from inside the cycle: it asks to close, then hides, shows and closes through the frame.
  // None of these may end the cycle or destroy the window.
  during_cycle_ = [&] {
    window_->CloseButton()->click();
    QApplication::processEvents();
    close_enabled_after_question = window_->CloseButton()->isEnabled();
    window_->HideButton()->click();
    window_->show();
    window_->close();
  };
  w.OnAutoUpdateTimerTick();
  ASSERT_FALSE(window_.isNull());
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].caption, "关闭自动更新窗口");
  EXPECT_NE(messages[1].text.find("“结束”"), std::string::npos);
  EXPECT_TRUE(close_enabled_after_question);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.LastCycle().labels.size(), 2u);
  // The cycle finished normally despite everything done during it.
  EXPECT_FALSE(w.LastCycle().stopped);
  EXPECT_TRUE(w.Started());
  EXPECT_TRUE(w.CycleTimer()->isActive());
  EXPECT_TRUE(w.StopButton()->isEnabled());

  // The question asked during the last cycle, answered Yes once it has ended: closed.
  during_cycle_ = nullptr;
  // The second tick completes run 2 of 2, so the window stops. Only then does a Yes close it.
  w.OnAutoUpdateTimerTick();
  EXPECT_FALSE(w.Started());
  services_.message_answers = {MsgResult::Yes};
  w.CloseButton()->click();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
}

TEST_F(AutoUpdateWindowTest, ACycleEndedByTheDrawingStopIsFollowedByTheNext) {
  AutoUpdateWindow& w = Open();
  w.RunsBox()->setText("3");
  w.StartButton()->click();
  // A drawing stop requested mid-cycle interrupts that cycle.
  during_cycle_ = [] { Globals().stop_drawing_request = true; };
  w.OnAutoUpdateTimerTick();
  // The interrupted cycle keeps no labels, clears the request, and still counts as run 1 of 3. The
  // next run waits the full 5-minute interval.
  EXPECT_TRUE(w.LastCycle().interrupted);
  EXPECT_TRUE(w.LastCycle().labels.empty());
  EXPECT_FALSE(Globals().stop_drawing_request);
  EXPECT_EQ(w.RunCount(), 1);
  EXPECT_TRUE(w.Started());
  EXPECT_TRUE(w.CycleTimer()->isActive());
  EXPECT_EQ(w.CycleTimer()->interval(), 5 * 60000);
  // No picture is exported for an interrupted cycle.
  EXPECT_FALSE(FileExists(Path("out/Latest.png")));
  during_cycle_ = nullptr;
  w.OnAutoUpdateTimerTick();
  EXPECT_FALSE(w.LastCycle().interrupted);
  EXPECT_EQ(w.LastCycle().labels.size(), 2u);
  EXPECT_TRUE(FileExists(Path("out/Latest.png")));
  EXPECT_TRUE(services_.CallsOf("message").empty());
}

TEST_F(AutoUpdateWindowTest, TheOutputDialogAndThePathBox) {
  AutoUpdateWindow& w = Open();
  // The first dialog returns a path without an extension. The second is cancelled.
  services_.save_answers = {std::optional<std::string>("/pictures/now"), std::nullopt};
  w.BrowseButton()->click();
  ASSERT_EQ(services_.CallsOf("save").size(), 1u);
  const ScriptedServices::Call call = services_.CallsOf("save")[0];
  EXPECT_EQ(call.text, "设置输出图片路径");
  // The dialog's caption argument carries the starting folder, and the first extra argument
  // carries the file name.
  EXPECT_EQ(call.caption, Path("out"));                  // the folder
  EXPECT_EQ(call.args[0], "Latest.png");                 // the file name
  EXPECT_EQ(call.args[1], "PNG 图片（*.png） (*.png *.PNG)");  // the filter
  // The chosen path gets ".png" appended, and the dialog's file name follows it.
  EXPECT_EQ(w.OutputPathBox()->text().toStdString(), "/pictures/now.png");
  EXPECT_EQ(w.DialogFileName(), "/pictures/now.png");
  w.BrowseButton()->click();  // cancelled: nothing changes
  EXPECT_EQ(w.OutputPathBox()->text().toStdString(), "/pictures/now.png");
  // Text typed into the path box becomes both the dialog's file name and the cycle's output path.
  w.OutputPathBox()->setText("/typed/there.png");
  EXPECT_EQ(w.DialogFileName(), "/typed/there.png");
  EXPECT_EQ(w.CycleSettings().output_path, "/typed/there.png");
  // A picture straight under the root: the dialog starts there, not in a folder of its own choice.
  services_.save_answers = {std::nullopt};
  // A picture directly under the root makes the dialog start in "/" with the file name split off.
  w.OutputPathBox()->setText("/Latest.png");
  w.BrowseButton()->click();
  ASSERT_EQ(services_.CallsOf("save").size(), 3u);
  EXPECT_EQ(services_.CallsOf("save")[2].caption, "/");
  EXPECT_EQ(services_.CallsOf("save")[2].args[0], "Latest.png");
}

TEST_F(AutoUpdateWindowTest, LanguageTextsOnFirstShowAndTheStateTitles) {
  Put("Language/Test.lang",
      "[type]\r\ncharset=UTF-8\r\n[language]\r\nauto.title=Automatic update\r\nauto.started=Running\r\n"
      "auto.stopped=Not started\r\nauto.unit.start=Start\r\nauto.unit.stop=Stop\r\nauto.unit.loop=Unlimited\r\n"
      "auto.unit.source=Data sources:\r\nauto.unit.save_images.title=Output picture path\r\n");
  ASSERT_TRUE(SetLanguage("Test", "UTF-8"));
  AutoUpdateWindow& w = Open();
  // Language texts are not applied at construction; the first show applies them.
  EXPECT_EQ(w.StartButton()->text(), "开始");
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle(), "Not started - Automatic update");
  EXPECT_EQ(w.StartButton()->text(), "Start");
  EXPECT_EQ(w.StopButton()->text(), "Stop");
  EXPECT_EQ(w.UnlimitedCheck()->text(), "Unlimited");
  EXPECT_EQ(w.SourcesGroup()->title(), "Data sources:");
  // A key missing from the language file leaves the built-in text in place.
  EXPECT_EQ(w.HideButton()->text(), "隐藏");  // a key the file lacks keeps its text
  w.StartButton()->click();
  EXPECT_EQ(w.windowTitle(), "Running - Automatic update");
  services_.message_answers = {MsgResult::Yes, MsgResult::Ok};
  w.CloseButton()->click();
  QApplication::processEvents();
  ASSERT_EQ(services_.CallsOf("message").size(), 2u);
  // The refusal message names the stop button by its translated text.
  EXPECT_NE(services_.CallsOf("message")[1].text.find("“Stop”"), std::string::npos);
  w.StopButton()->click();
  EXPECT_EQ(w.windowTitle(), "Not started - Automatic update");
  services_.save_answers = {std::nullopt};
  w.BrowseButton()->click();
  EXPECT_EQ(services_.CallsOf("save")[0].text, "Output picture path");
  // Saves a screenshot only when the VANTOREL_SAVE_PICTURES environment variable is set.
  if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) w.grab().save("/tmp/vantorel_auto_update_english.png");
}

TEST_F(AutoUpdateWindowTest, F12ShowsTheSameWindowAgain) {
  QWidget main;
  main.resize(800, 600);
  main.show();
  // ShowAutoUpdateWindow creates the window the first time and registers it as the shared
  // instance.
  AutoUpdateWindow* first = ShowAutoUpdateWindow(&main, hooks_);
  window_ = first;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(AutoUpdateWindowInstance(), first);
  first->IntervalBox()->setText("17");
  first->HideButton()->click();
  EXPECT_FALSE(first->isVisible());
  // A second call returns the same hidden window and shows it again, rather than building a new
  // one.
  EXPECT_EQ(ShowAutoUpdateWindow(&main, hooks_), first);
  EXPECT_TRUE(first->isVisible());
  // Hiding kept the typed interval.
  EXPECT_EQ(first->IntervalBox()->text(), "17");  // hiding kept its values
  if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) first->grab().save("/tmp/vantorel_auto_update.png");
  // Deleting the window clears the shared instance. window_ is a QPointer, so it becomes null and
  // the delete in TearDown does nothing.
  delete first;
  EXPECT_EQ(AutoUpdateWindowInstance(), nullptr);
}

}  // namespace
}  // namespace vantorel
