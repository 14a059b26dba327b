// The capture settings window on real widgets.
#include "windows/ui/capture_settings_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <cmath>
#include <memory>

#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/language.h"
#include "state/settings.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"
#include "windows/draw/image_captures.h"

namespace vantorel {
namespace {

// Fixture giving each test a temporary program folder, scripted services and a window filled from
// the settings; the host's map is 360 wide and 180 high, which is what the custom capture's bounds
// are checked against.
class CaptureSettingsWindowTest : public TempProgramFolderTest {
 protected:
  // The base SetUp runs first so the temporary folder exists before the host and the window read
  // or write anything in it.
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    host_ = std::make_unique<RecordingMapViewHost>(360, 180, 800, 600);
    host_->Recording().set_record_pixels(false);
    SetMapViewHost(host_.get());
    SetStagingCanvasFactory(nullptr);
    // The window is built as a member, but it only takes its values from the settings here, once
    // the host and the folder are in place.
    window_.OnCaptureSettingsWindowCreated(nullptr);
  }
  // The global host is cleared before host_ is destroyed with the fixture, so no later code
  // reaches a freed host.
  void TearDown() override {
    SetMapViewHost(nullptr);
    TempProgramFolderTest::TearDown();
  }
  // Writes the four custom boxes in order, 0 to 3; the index is cast because std::array takes
  // std::size_t.
  void Fill(const std::array<const char*, 4>& values) {
    for (int i = 0; i < 4; ++i) window_.CustomBox(i)->setText(QString::fromUtf8(values[static_cast<std::size_t>(i)]));
  }
  // Reads the four boxes back as one array, so a test can compare them all with a single expected
  // value.
  std::array<QString, 4> Boxes() const {
    std::array<QString, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = window_.CustomBox(i)->text();
    return out;
  }
  ScriptedServices services_;
  // Declared after services_, so it points at a fully built object, and before window_, so every
  // dialog, message and beep from the window is recorded in services_.
  ScopedServices scope_{&services_};
  std::unique_ptr<RecordingMapViewHost> host_;
  CaptureSettingsWindow window_;
};

// The built-in defaults: an empty settings file gives the first unit, the default numbers and the
// default track template, with its text box unchecked.
TEST_F(CaptureSettingsWindowTest, OpensWithThePagesFromTheSettingsAndEmptyCustomBoxes) {
  EXPECT_EQ(window_.size(), QSize(288, 248));
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("图片截取设置及自定义截取"));
  EXPECT_EQ(window_.UnitList()->currentIndex(), 0);
  EXPECT_EQ(window_.CustomCaption(0)->text(), QStringLiteral("左上角横坐标："));
  EXPECT_EQ(window_.CustomBox(0)->maxLength(), 5);
  EXPECT_EQ(window_.TrackNumberBox(0)->text(), QStringLiteral("200"));
  EXPECT_EQ(window_.PointNumberBox(1)->text(), QStringLiteral("480"));
  EXPECT_EQ(window_.TrackTemplate()->toPlainText(),
            QStringLiteral("Tropical Cyclone Track:\n“%BriefLabel%”\n%ACELabel%"));
  EXPECT_FALSE(window_.TrackTextBox()->isChecked());
}

// Each page's template box shows whole lines of its font, two at least: no line is cut through
// its middle, in the built-in texts and in a language file's.
TEST_F(CaptureSettingsWindowTest, TemplateBoxesShowWholeLines) {
  // The language file sets only some keys; the rest keep their built-in texts, so the check covers
  // mixed captions too.
  Put("Language/English.lang",
      "[type]\r\ncharset=UTF-8\r\n[language]\r\ncatch.unit.track.use_text=Default text\r\n"
      "catch.unit.track.skip_invest=&Ignore the early disturbance\r\ncatch.unit.track.save=Save\r\n"
      "catch.unit.track.reset=Reset to defaults\r\ncatch.unit.point.use_text=Default text\r\n");
  // When translated, the language is applied before OnCaptureSettingsWindowCreated, the order the
  // window follows when opened in another language.
  for (const bool translated : {false, true}) {
    SCOPED_TRACE(translated ? "English" : "built-in texts");
    CaptureSettingsWindow window;
    if (translated) {
      ASSERT_TRUE(SetLanguage("English", "UTF-8"));
      window.ApplyCaptureSettingsWindowLanguage();
    }
    window.OnCaptureSettingsWindowCreated(nullptr);
    window.show();
    for (const int page : {1, 2}) {
      SCOPED_TRACE(page == 1 ? "track page" : "point page");
      window.Tabs()->setCurrentIndex(page);
      QApplication::processEvents();
      QPlainTextEdit* box = page == 1 ? window.TrackTemplate() : window.PointTemplate();
      // As opened, then with a line wider than the box, which brings a scroll bar under it.
      for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "a wide line" : "as opened");
        if (wide) {
          box->setPlainText(QStringLiteral("A line much wider than the box: %BriefLabel% %ACELabel% %BriefLabel%"));
          QApplication::processEvents();
        }
        // The visible text height is the viewport less the document margin at the top and bottom.
        // For example, a 40 px viewport with a 4 px margin and 16 px lines leaves 32 px: exactly
        // two whole lines.
        const int line = box->fontMetrics().lineSpacing();
        const double margins = 2 * box->document()->documentMargin();
        const double shown = box->viewport()->height() - margins;
        EXPECT_GE(shown, 2.0 * line);
        EXPECT_DOUBLE_EQ(std::fmod(shown, line), 0.0) << shown << " px of text for lines of " << line << " px";
        // The box ends inside its page.
        EXPECT_LE(box->geometry().bottom(), box->parentWidget()->height());
      }
    }
    // Switches back to the default language so the next pass and later tests start from the
    // built-in texts.
    SetLanguage("<default>", "UTF-8");
  }
}

TEST_F(CaptureSettingsWindowTest, PresetsSetTheUnitAndFillTheBoxes) {
  // This value must be overwritten by the preset, not kept.
  window_.CustomBox(0)->setText(QStringLiteral("12"));
  window_.PresetList()->setCurrentIndex(1);
  window_.OnCaptureSettingsPresetSelected(1);
  EXPECT_EQ(window_.UnitList()->currentIndex(), 1);
  EXPECT_EQ(window_.CustomCaption(2)->text(), QStringLiteral("右下角经度："));
  EXPECT_EQ(Boxes(), (std::array<QString, 4>{"-110", "60", "0", "0"}));
  // After applying a preset the list returns to its first entry, so choosing the same preset again
  // still fires a change.
  EXPECT_EQ(window_.PresetList()->currentIndex(), 0);
  // Called with index 10 directly rather than through the list, to reach a preset with four
  // non-zero values.
  window_.OnCaptureSettingsPresetSelected(10);
  EXPECT_EQ(Boxes(), (std::array<QString, 4>{"-10", "60", "50", "30"}));
  // Another unit empties the boxes.
  window_.UnitList()->setCurrentIndex(0);
  EXPECT_EQ(Boxes(), (std::array<QString, 4>{}));
  // Changing the unit also puts the focus in the first box, ready for typing.
  EXPECT_EQ(window_.focusWidget(), window_.CustomBox(0));
}

TEST_F(CaptureSettingsWindowTest, CustomCaptureEmptiesTheBoxesOnlyAfterASave) {
  // With every box empty the capture does nothing: no message, no dialog.
  window_.CaptureButton()->click();  // all empty: nothing happens
  EXPECT_TRUE(services_.Calls().empty());

  window_.UnitList()->setCurrentIndex(0);
  // 10 + 351 = 361 is greater than the map width of 360, so the third box is rejected and gets the
  // focus.
  Fill({"10", "20", "351", "5"});  // x + width beyond the map
  window_.CaptureButton()->click();
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "存在无效的数值！");
  EXPECT_EQ(window_.focusWidget(), window_.CustomBox(2));

  services_.ClearCalls();
  window_.CustomBox(2)->setText(QStringLiteral("30"));
  // No save answer is queued, so the dialog returns nothing and the boxes keep their values.
  window_.CaptureButton()->click();  // the dialog is cancelled
  EXPECT_EQ(services_.CountOf("save"), 1u);
  EXPECT_EQ(window_.CustomBox(0)->text(), QStringLiteral("10"));

  // This answer is used by the next save dialog, so the capture is written to custom.png.
  services_.save_answers.push_back(Path("custom.png"));
  window_.CaptureButton()->click();
  EXPECT_EQ(services_.CallsOf("message").back().text, "图片保存完成！");
  EXPECT_EQ(Boxes(), (std::array<QString, 4>{}));
  const auto png = testing::ProbePngFile(Path("custom.png"));
  ASSERT_TRUE(png);
  // The picture's size is the width and height typed in the boxes, 30 by 5.
  EXPECT_EQ(png->width, 30);
  EXPECT_EQ(png->height, 5);
}

TEST_F(CaptureSettingsWindowTest, SavingAPageChecksEveryNumberFirst) {
  window_.Tabs()->setCurrentIndex(1);
  // Box 0 accepts 0 but box 2 does not, so the focus lands on box 2 and nothing at all is written.
  window_.TrackNumberBox(0)->setText(QStringLiteral("0"));
  window_.TrackNumberBox(2)->setText(QStringLiteral("0"));
  window_.TrackTemplate()->setPlainText(QStringLiteral("A \"quoted\" line\nand another"));
  window_.SaveTrackButton()->click();
  EXPECT_EQ(services_.CallsOf("message").at(0).text, "存在无效的数值！");
  EXPECT_EQ(window_.focusWidget(), window_.TrackNumberBox(2));
  // The "none" default comes back only if the key was never written.
  EXPECT_EQ(ReadSetting("images", "WidthSpace", "none"), "none");

  window_.TrackNumberBox(2)->setText(QStringLiteral("800"));
  window_.TrackTextBox()->setChecked(true);
  window_.SaveTrackButton()->click();
  EXPECT_EQ(services_.CountOf("beep"), 1u);
  EXPECT_EQ(ReadSetting("images", "WidthSpace", ""), "0");
  EXPECT_EQ(ReadSetting("images", "DrawTextA", ""), "1");
  // Double quotes are stored as ~~ and line breaks as a literal \n, so the whole template fits on
  // one INI line.
  EXPECT_EQ(ReadSetting("images", "TextA", ""), "A ~~quoted~~ line\\nand another");

  // Reset shows the built-in values without writing them; reopened, the saved text is back.
  window_.ResetTrackButton()->click();
  EXPECT_EQ(window_.TrackNumberBox(2)->text(), QStringLiteral("640"));
  EXPECT_TRUE(window_.TrackTemplate()->toPlainText().startsWith(QStringLiteral("Tropical Cyclone Tracking Map:\n")));
  // Reset changed the boxes only: the saved MinWidth from box 2 is still 800.
  EXPECT_EQ(ReadSetting("images", "MinWidth", ""), "800");
  CaptureSettingsWindow again;
  again.OnCaptureSettingsWindowCreated(nullptr);
  EXPECT_EQ(again.TrackTemplate()->toPlainText(), QStringLiteral("A \"quoted\" line\nand another"));

  // An empty box fails the check as well: the focus moves to it and there is no second beep, so
  // nothing was saved.
  window_.PointNumberBox(0)->setText(QString());
  window_.SavePointButton()->click();
  EXPECT_EQ(window_.focusWidget(), window_.PointNumberBox(0));
  EXPECT_EQ(services_.CountOf("beep"), 1u);
}

// Each Save writes its page's keys as one: wherever the disk gives out, "Settings.ini" holds
// all of them (a beep) or none of them (the failure box).
TEST_F(CaptureSettingsWindowTest, AFailedSaveLeavesTheSettingsFileAsItWas) {
  // A known starting file, restored after every attempt, so each failing step is checked against
  // the same bytes.
  Put("Settings.ini", "[images]\r\nCatchFromGP=0\r\n");
  const std::string before = *ReadWholeFile(SettingsPath());
  struct Page {
    QPushButton* save;
    const char* key;  // the page's last key
  };
  for (const Page& page : {Page{window_.SaveTrackButton(), "TextA"}, Page{window_.SavePointButton(), "TextB"}}) {
    // Fails the first through the eighth INI replace in turn; the failure is switched off right
    // after the click so that ReadSetting and Put work normally.
    for (int failing = 1; failing <= 8; ++failing) {
      services_.ClearCalls();
      FailNthIniReplace(failing);
      page.save->click();
      FailNthIniReplace(0);
      // A beep means the save finished, so the page's last key must be present; anything else must
      // leave the file byte for byte as before.
      if (services_.CountOf("beep") == 1u) {
        EXPECT_NE(ReadSetting("images", page.key, "none"), "none") << page.key << " " << failing;
      } else {
        EXPECT_EQ(*ReadWholeFile(SettingsPath()), before) << page.key << ": replace " << failing << " failed";
        ASSERT_EQ(services_.CountOf("message"), 1u);
        EXPECT_EQ(services_.CallsOf("message")[0].text, "设置写入失败，请检查Settings.ini是否可写。");
      }
      Put("Settings.ini", before);
    }
  }
}

// The language file has no [type] section, and the texts are applied after the window is created,
// so the captions are replaced on an open window.
TEST_F(CaptureSettingsWindowTest, TextsFromTheLanguageFile) {
  Put("Language/English.lang",
      "[language]\r\ncatch.title=Capture settings\r\ncatch.unit.folder.2=Track\r\ncatch.unit.custom.default.1=North "
      "Atlantic\r\ncatch.unit.point.min_width=&Width:\r\ncatch.left_lat=Left longitude:\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  CaptureSettingsWindow window;
  window.OnCaptureSettingsWindowCreated(nullptr);
  window.ApplyCaptureSettingsWindowLanguage();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Capture settings"));
  EXPECT_EQ(window.Tabs()->tabText(1), QStringLiteral("Track"));
  EXPECT_EQ(window.PresetList()->itemText(1), QStringLiteral("North Atlantic"));
  window.UnitList()->setCurrentIndex(1);
  EXPECT_EQ(window.CustomCaption(0)->text(), QStringLiteral("Left longitude:"));
}

}  // namespace
}  // namespace vantorel
