// Translations are outside text: a language file whose every value is wrapped in "<b>…</b>"
// must show those tags as written. No label of the fixed-size windows renders its text as
// markup, and no hint (tooltip) is shown as rich text that the file made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/command_line_window.h"
#include "app/ui/main_menu.h"
#include "app/ui/program_settings_window.h"
#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "platform/text.h"
#include "state/language.h"
#include "state/ui/window_texts.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/every_page.h"
#include "tests/support/ui/program_settings_under_test.h"
#include "windows/ui/auto_update_window.h"
#include "windows/ui/bdeck_window.h"
#include "windows/ui/capture_settings_window.h"
#include "windows/ui/cyclone_info_window.h"
#include "windows/ui/label_settings_window.h"
#include "windows/ui/language_window.h"
#include "windows/ui/open_folder_window.h"
#include "windows/ui/remarks_window.h"
#include "windows/ui/terrain_method_window.h"
#include "windows/ui/view_mode_window.h"

namespace vantorel {
namespace {

// The shipped English file with every text value in bold tags (inside its quotes, if any);
// the "[type]" section, which names the file, stays as it is.
std::string BoldEnglish() {
  const std::string shipped =
      ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Language/English.lang").value_or("");
  std::string out;
  bool in_type = false;
  for (std::string line : SplitText(shipped, "\n")) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (line.starts_with('[')) in_type = line.starts_with("[type]");
    if (!in_type && !line.starts_with(';') && !line.starts_with('[') && eq != std::string::npos) {
      std::string value = line.substr(eq + 1);
      const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
      if (quoted) value = value.substr(1, value.size() - 2);
      value = "<b>" + value + "</b>";
      line = line.substr(0, eq + 1) + (quoted ? "\"" + value + "\"" : value);
    }
    out += line + "\r\n";
  }
  return out;
}

QString Describe(QObject* o, const QString& text) {
  return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName(), text);
}

// A tooltip Qt takes for rich text shows the file's tags as bold: it must have been made from
// plain text, its tags escaped.
bool HintShowsMarkup(const QString& tip) { return Qt::mightBeRichText(tip) && tip.contains(QStringLiteral("<b>")); }

// The labels and hints of `window` shown as rich text, on the page that shows now.
std::vector<std::string> RichTexts(QWidget* window) {
  QApplication::processEvents();
  std::vector<std::string> rich;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const Qt::TextFormat format = label->textFormat();
      if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        rich.push_back(Describe(label, label->text()).toStdString());
      }
    }
    if (HintShowsMarkup(w->toolTip())) rich.push_back(("hint of " + Describe(w, w->toolTip())).toStdString());
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      for (int i = 0; i < list->count(); ++i) {
        const QString tip = list->item(i)->toolTip();
        if (HintShowsMarkup(tip)) rich.push_back(("hint of list item " + Describe(list, tip)).toStdString());
      }
    }
  }
  return rich;
}

class WindowRichTextTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    const std::string bold = BoldEnglish();
    ASSERT_NE(bold.find("<b>"), std::string::npos);
    Put("Language/English.lang", bold);
    ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  }
  // Shown, so its texts are applied as on first show.
  std::vector<std::string> Check(QWidget& window) {
    window.show();
    std::vector<std::string> rich = CheckEveryPage(&window, RichTexts);
    window.hide();
    return rich;
  }
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_F(WindowRichTextTest, NoTranslationShowsAsMarkupInAnyWindow) {
  ASSERT_EQ(Translate("view.unit.wikiproject.point_size", "定点大小："), "<b>Marker size:</b>");
  Globals().open_file_queue = {"/data/a.dat"};
  CommandLineWindow command_line;
  command_line.OnCommandLineWindowCreated();
  EXPECT_EQ(Check(command_line), std::vector<std::string>{});
  Globals().open_file_queue.clear();

  LanguageWindow language(nullptr, {});
  language.OnLanguageWindowCreated();
  EXPECT_EQ(Check(language), std::vector<std::string>{});
  OpenFolderWindow folder(nullptr);
  folder.OnOpenFolderWindowCreated();
  EXPECT_EQ(Check(folder), std::vector<std::string>{});

  ViewModeWindow view(nullptr);
  view.OnViewModeWindowCreated(nullptr);
  EXPECT_EQ(Check(view), std::vector<std::string>{});
  LabelSettingsWindow label(OverlayLabelAccess{}, nullptr);
  label.OnLabelSettingsWindowCreated(nullptr);
  EXPECT_EQ(Check(label), std::vector<std::string>{});
  TerrainMethodWindow method(nullptr);
  method.OnTerrainMethodWindowCreated(nullptr);
  EXPECT_EQ(Check(method), std::vector<std::string>{});

  CaptureSettingsWindow capture(nullptr);
  capture.OnCaptureSettingsWindowCreated(nullptr);
  EXPECT_EQ(Check(capture), std::vector<std::string>{});
  capture.findChildren<QComboBox*>().at(1)->setCurrentIndex(1);  // the other unit's captions
  EXPECT_EQ(Check(capture), std::vector<std::string>{});

  ProgramSettingsUnderTest settings;
  ASSERT_TRUE(settings.menu_texts_applied);
  EXPECT_EQ(Check(*settings.window), std::vector<std::string>{});

  Globals().bdeck_first_open = false;  // no listing is fetched on opening
  BdeckWindow bdeck(nullptr);
  bdeck.OnBdeckWindowCreated(nullptr);
  EXPECT_EQ(Check(bdeck), std::vector<std::string>{});
  AutoUpdateWindow automatic(nullptr, AutoUpdateWindowHooks{});
  automatic.OnAutoUpdateWindowCreated(nullptr);
  EXPECT_EQ(Check(automatic), std::vector<std::string>{});

  RecordingCanvas map(1800, 900);
  RemarksWindow remarks(map);
  remarks.OnRemarksWindowCreated(nullptr);
  EXPECT_EQ(Check(remarks), std::vector<std::string>{});
  CycloneInfoWindow info(nullptr);
  info.OnCycloneInfoWindowCreated(nullptr);
  EXPECT_EQ(Check(info), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantorel
