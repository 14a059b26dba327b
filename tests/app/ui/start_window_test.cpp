/*
 * Tests the start window's fade-in and texts. A test-driven timer stands in for the fade timer,
 * and each of its ticks is fired by hand. Interval changes are recorded so the tests can see the
 * timer start at 100 ms on the first activation and drop to 0 before the file check runs on the
 * fourth tick. Other tests cover built-in and language-file captions, centring on the screen,
 * status lines written only while a window exists, and the default timer reaching the check
 * through the real event loop.
 */
#include "app/ui/start_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <vector>

#include "app/startup.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"

namespace vantorel {
namespace {

// A fade timer whose ticks the test fires; a stopped timer does not tick.
class ManualTimer : public FadeTimer {
 public:
  explicit ManualTimer(std::vector<int>* intervals) : intervals_(intervals) {}
  // Every interval set is appended to the fixture's shared vector, including the 0 that stops the
  // timer, so a test can read the whole start and stop history.
  void SetInterval(int milliseconds) override {
    interval_ = milliseconds;
    intervals_->push_back(milliseconds);
  }
  int Interval() const override { return interval_; }
  // Fires one tick when running; false when stopped.
  bool Fire() {
    // An interval of 0 (the state at creation, or after a stop) counts as stopped, so no tick
    // fires and the caller gets false.
    if (interval_ <= 0) return false;
    Tick();
    return true;
  }

 private:
  std::vector<int>* intervals_;
  int interval_ = 0;
};

class StartWindowTest : public TempProgramFolderTest {
 protected:
  void Make() {
    auto timer = std::make_unique<ManualTimer>(&intervals_);
    // The window takes ownership of the timer, so this raw pointer is valid only while window_
    // lives.
    timer_ = timer.get();
    window_ = std::make_unique<StartWindow>(std::move(timer), [this] { ++checks_; });
  }
  void TearDown() override {
    // The window is destroyed before the base class removes the temporary program folder, while
    // that folder still exists.
    window_.reset();
    TempProgramFolderTest::TearDown();
  }

  ScriptedServices services_;
  // Built after services_ (members are built in declaration order), it puts the scripted services
  // in place for the fixture's lifetime.
  ScopedServices scoped_{&services_};
  std::vector<int> intervals_;
  ManualTimer* timer_ = nullptr;
  std::unique_ptr<StartWindow> window_;
  int checks_ = 0;
};

TEST_F(StartWindowTest, FadeOpacitiesTimerAndCheckOnTheFourthTick) {
  Make();
  EXPECT_EQ(window_->AppliedOpacity(), 0);
  EXPECT_TRUE(intervals_.empty());  // stopped at creation
  window_->HandleFirstActivation();
  // A second activation must not start the timer again; the vector would otherwise read {100,
  // 100}.
  window_->HandleFirstActivation();  // only the first activation counts
  ASSERT_EQ(intervals_, std::vector<int>{100});

  // Each tick adds 68: 68, 136, 204.
  const int opacities[] = {68, 136, 204};
  for (int expected : opacities) {
    ASSERT_TRUE(timer_->Fire());
    EXPECT_EQ(window_->AppliedOpacity(), expected);
    // windowOpacity() runs from 0 to 1, so scaling by 255 has to land within half a step of the
    // applied value.
    EXPECT_NEAR(window_->windowOpacity() * 255.0, expected, 0.5);
    EXPECT_EQ(checks_, 0);
  }
  ASSERT_TRUE(timer_->Fire());
  EXPECT_EQ(window_->AppliedOpacity(), 237);
  // The splash alpha keeps adding 68 per tick (4 × 68 = 272), while the applied opacity on this
  // tick is 237.
  EXPECT_EQ(window_->SplashAlpha(), 272);
  EXPECT_EQ(intervals_, (std::vector<int>{100, 0}));  // stopped before the check runs
  EXPECT_EQ(checks_, 1);
  EXPECT_FALSE(timer_->Fire());  // no fifth tick
  EXPECT_EQ(checks_, 1);
  EXPECT_EQ(window_->StatusLines(),
            (QStringList{QStringLiteral("程序正在载入，请稍后 .."), QStringLiteral("正在检查文件 ..")}));
}

TEST_F(StartWindowTest, BuiltInTextsWithoutALanguageFile) {
  Make();
  window_->HandleFirstActivation();
  EXPECT_EQ(window_->windowTitle(), QString());
  EXPECT_EQ(window_->MakerLabel()->text(), QStringLiteral("制作者：Orbenwick"));
  EXPECT_EQ(Globals().program_version, BuiltProgramVersion());
  EXPECT_EQ(window_->VersionLabel()->text(), QString::fromStdString("Version " + BuiltProgramVersion()));
  EXPECT_EQ(window_->size(), QSize(400, 300));
  const QRect screen = window_->screen()->geometry();
  // Centred on the screen: on a 1920×1080 screen the window sits at ((1920 - 400) / 2, (1080 -
  // 300) / 2) = (760, 390).
  EXPECT_EQ(window_->pos(), QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2));
}

TEST_F(StartWindowTest, LanguageFromSettingsAppliedOnFirstActivation) {
  // CRLF line ends and a quoted value, as the settings reader has to accept them.
  Put("Settings.ini", "[Language]\r\nCurrent=\"English\"\r\n");
  Put("Language/English.lang",
      "[type]\r\ncharset=UTF-8\r\n[language]\r\nstart.title=Vantorel\r\nstart.loading=Loading ..\r\n"
      "start.maker=Made by Orbenwick\r\nstart.version=Ver.\r\nstart.checking_file=Checking ..\r\n");
  Make();
  EXPECT_EQ(LanguageName(), "English");  // read when the window is created
  window_->HandleFirstActivation();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Vantorel"));
  EXPECT_EQ(window_->MakerLabel()->text(), QStringLiteral("Made by Orbenwick"));
  EXPECT_EQ(window_->VersionLabel()->text(), QString::fromStdString("Ver. " + BuiltProgramVersion()));
  // Four ticks reach the check, which adds the second status line.
  for (int i = 0; i < 4; ++i) timer_->Fire();
  EXPECT_EQ(window_->StatusLines(), (QStringList{QStringLiteral("Loading .."), QStringLiteral("Checking ..")}));
}

TEST_F(StartWindowTest, StatusLinesOnlyWhileTheWindowExists) {
  Make();
  WriteStartStatus("正在载入主窗口 ..");
  EXPECT_EQ(window_->StatusLines().size(), 1);
  window_.reset();
  EXPECT_EQ(StartWindowInstance(), nullptr);
  // With no window, StartWindowInstance() is null and the write has to be ignored, not
  // dereferenced.
  WriteStartStatus("载入完成。");  // nothing to write on, nothing happens
}

TEST_F(StartWindowTest, DefaultQtTimerReachesTheCheck) {
  // The default timer: the check starts after the fourth 100 ms tick.
  StartWindow window(nullptr, [this] { ++checks_; });
  window.HandleFirstActivation();
  // WaitUntil pumps the event loop, so the real timer's four ticks can happen.
  EXPECT_TRUE(WaitUntil([this] { return checks_ > 0; }));
  EXPECT_EQ(checks_, 1);
  EXPECT_EQ(window.AppliedOpacity(), 237);
}

}  // namespace
}  // namespace vantorel
