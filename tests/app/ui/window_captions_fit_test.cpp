// The windows of fixed size, in the built-in texts and in the English ones: every caption fits
// its control, so a user sees whole words, not captions cut off at the control's edge.
// With VANTOREL_SAVE_PICTURES set each window is kept under /tmp as it was checked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/command_line_window.h"
#include "app/ui/fault_notice_window.h"
#include "app/ui/main_menu.h"
#include "app/ui/program_settings_window.h"
#include "mapview/recording_canvas.h"
#include "platform/scripted_services.h"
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

// Builds a diagnostic name such as QLabel "Text". QLabel, QAbstractButton and QGroupBox are
// distinct Qt classes, so at most one cast succeeds and sets the text.
QString Name(QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
  if (auto* box = qobject_cast<QGroupBox*>(w)) text = box->title();
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

// A push button's size hint has a minimum of its own: only the text counts, within the
// button's frame, in width and in height; and no control above it may reach into the text.
QStringList PushButtonFaults(QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  // The style's contents rectangle is the room left for the caption inside the button's frame and
  // padding.
  const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  // TextShowMnemonic measures the caption with the ampersand hidden, so "&Open" is measured as
  // "Open", the way it is drawn.
  const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
  QStringList faults;
  if (text.width() > inside.width()) faults << QStringLiteral("too wide");
  if (text.height() > inside.height()) {
    faults << QStringLiteral("too low (%1 > %2)").arg(text.height()).arg(inside.height());
  }
  // The text is centred in the contents rectangle, then moved by the button's position into the
  // parent's coordinates, where the siblings' geometries are given.
  const QRect caption = QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, text, inside)
                            .translated(button->pos());
  QWidget* parent = button->parentWidget();
  for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Only visible siblings that start higher than the button are checked. For example, a label at
    // y=10 that is 30 px high reaches y=39, which overlaps a caption drawn from y=35 on a button
    // at y=30.
    if (other == button || !other->isVisibleTo(parent) || other->y() >= button->y()) continue;
    if (other->geometry().intersects(caption)) faults << QStringLiteral("under ") + Name(other);
  }
  return faults;
}

// The visible controls of `window` whose caption does not fit.
std::vector<std::string> CutCaptions(QWidget* window) {
  // Pending events are handled first, so layouts and the texts applied on show are settled before
  // any geometry is measured.
  QApplication::processEvents();
  std::vector<std::string> cut;
  const auto add = [&cut](QWidget* w, const QString& why) { cut.push_back((Name(w) + " " + why).toStdString()); };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // Empty labels and labels showing a picture have no caption to cut.
      if (label->text().isEmpty() || label->pixmap().cacheKey() != 0) continue;
      if (label->wordWrap()) {
        // A wrapping label is cut when the height it needs at its current width exceeds its real
        // height, which hides the lower lines.
        if (label->heightForWidth(label->width()) > label->height()) add(w, QStringLiteral("too many lines"));
      } else if (label->sizeHint().width() > label->width()) {
        add(w, QStringLiteral("too wide (%1 > %2)").arg(label->sizeHint().width()).arg(label->width()));
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // Tool buttons and buttons without text are skipped.
      if (qobject_cast<QToolButton*>(w) != nullptr || button->text().isEmpty()) continue;
      if (auto* push = qobject_cast<QPushButton*>(w)) {
        for (const QString& fault : PushButtonFaults(push)) add(w, fault);
      } else if (button->sizeHint().width() > button->width()) {
        add(w, QStringLiteral("too wide (%1 > %2)").arg(button->sizeHint().width()).arg(button->width()));
      }
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      if (box->title().isEmpty()) continue;
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.subControls = QStyle::SC_GroupBoxLabel;
      // The title rectangle is asked of the style, with only the label sub-control set.
      const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
      // right() is inclusive: on a box 200 px wide, a title whose right() is 200 ends one pixel
      // past the edge.
      if (title.right() >= box->width()) add(w, QStringLiteral("title too wide"));
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      int total = 0;
      // When the tabs' widths added together exceed the bar's width, the bar has to scroll to show
      // them all.
      for (int i = 0; i < bar->count(); ++i) total += bar->tabRect(i).width();
      if (total > bar->width()) cut.push_back("tab bar needs scrolling");
    }
  }
  return cut;
}

// Every page of each tab control and stacked pages shown in turn.
std::vector<std::string> CutCaptionsOnEveryPage(QWidget* window) { return CheckEveryPage(window, CutCaptions); }

// The language stem: the built-in texts or the English file.
class WindowCaptionsFitTest : public TempProgramFolderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // For the English parameter, the built English language file is copied into the temporary
  // program folder and made current. The built-in parameter leaves the program's own texts.
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    if (English()) {
      MakeDirectoryPath(Path("Language"));
      std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Language/English.lang",
                                 Path("Language/English.lang"));
      ASSERT_TRUE(SetLanguage("English", "UTF-8"));
    }
  }
  static bool English() { return std::string(GetParam()) == "English"; }
  // Shows the window, so its texts are applied as on first show, and lists what is cut.
  std::vector<std::string> Check(QWidget& window) {
    // Texts are applied on show, so the window is shown before it is measured.
    window.show();
    std::vector<std::string> cut = CutCaptionsOnEveryPage(&window);
    if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) {
      // The class name is split on ':' and its last part kept: "vantorel::CommandLineWindow" gives
      // /tmp/vantorel_fit_CommandLineWindow_en.png.
      window.grab().save(QStringLiteral("/tmp/vantorel_fit_%1_%2.png")
                             .arg(QString::fromLatin1(window.metaObject()->className()).split(u':').last(),
                                  English() ? QStringLiteral("en") : QStringLiteral("zh")));
    }
    // Hidden again, so the next window in the same test is checked on its own.
    window.hide();
    return cut;
  }
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_P(WindowCaptionsFitTest, CommandLineWindow) {
  // Two queued files give the window entries to list. The queue is cleared afterwards, since
  // Globals() outlives the test.
  Globals().open_file_queue = {"/data/a.dat", "/data/b.dat"};
  CommandLineWindow window;
  window.OnCommandLineWindowCreated();
  EXPECT_EQ(Check(window), std::vector<std::string>{});
  Globals().open_file_queue.clear();
}

TEST_P(WindowCaptionsFitTest, FaultNoticeWindow) {
  FaultNoticeWindow window(nullptr);
  window.OnFaultNoticeWindowCreated();
  EXPECT_EQ(Check(window), std::vector<std::string>{});
}

TEST_P(WindowCaptionsFitTest, LanguageAndFolderSearchWindows) {
  LanguageWindow language(nullptr, {});
  language.OnLanguageWindowCreated();
  EXPECT_EQ(Check(language), std::vector<std::string>{});
  OpenFolderWindow folder(nullptr);
  folder.OnOpenFolderWindowCreated();
  EXPECT_EQ(Check(folder), std::vector<std::string>{});
}

TEST_P(WindowCaptionsFitTest, ViewModeLabelAndMethodWindows) {
  ViewModeWindow view(nullptr);
  view.OnViewModeWindowCreated(nullptr);
  EXPECT_EQ(Check(view), std::vector<std::string>{});
  LabelSettingsWindow label(OverlayLabelAccess{}, nullptr);
  label.OnLabelSettingsWindowCreated(nullptr);
  EXPECT_EQ(Check(label), std::vector<std::string>{});
  TerrainMethodWindow method(nullptr);
  method.OnTerrainMethodWindowCreated(nullptr);
  EXPECT_EQ(Check(method), std::vector<std::string>{});
}

TEST_P(WindowCaptionsFitTest, CaptureSettingsWindowInBothUnits) {
  CaptureSettingsWindow window(nullptr);
  window.OnCaptureSettingsWindowCreated(nullptr);
  EXPECT_EQ(Check(window), std::vector<std::string>{});
  // The longitude and latitude captions are the longer ones.
  window.findChildren<QComboBox*>().at(1)->setCurrentIndex(1);
  // The second combo box set to its second entry switches the captions to the other unit, and the
  // window is checked again.
  EXPECT_EQ(Check(window), std::vector<std::string>{});
}

TEST_P(WindowCaptionsFitTest, ProgramSettingsWindow) {
  ProgramSettingsUnderTest settings;
  // The menu texts are applied only when the English file is in use.
  EXPECT_EQ(settings.menu_texts_applied, English());
  EXPECT_EQ(Check(*settings.window), std::vector<std::string>{});
}

TEST_P(WindowCaptionsFitTest, BdeckAndAutomaticUpdateWindows) {
  // With this cleared, opening the window fetches no listing.
  Globals().bdeck_first_open = false;  // no listing is fetched on opening
  BdeckWindow bdeck(nullptr);
  bdeck.OnBdeckWindowCreated(nullptr);
  EXPECT_EQ(Check(bdeck), std::vector<std::string>{});
  AutoUpdateWindow automatic(nullptr, AutoUpdateWindowHooks{});
  automatic.OnAutoUpdateWindowCreated(nullptr);
  EXPECT_EQ(Check(automatic), std::vector<std::string>{});
}

TEST_P(WindowCaptionsFitTest, RemarksAndCycloneInformationWindows) {
  // A recording canvas of 1800 by 900 serves as the map the remarks window works on.
  RecordingCanvas map(1800, 900);
  RemarksWindow remarks(map);
  remarks.OnRemarksWindowCreated(nullptr);
  EXPECT_EQ(Check(remarks), std::vector<std::string>{});
  CycloneInfoWindow info(nullptr);
  info.OnCycloneInfoWindowCreated(nullptr);  // no storm drawn yet: the charts stay empty
  EXPECT_EQ(Check(info), std::vector<std::string>{});
}

// The generator names the cases BuiltIn and English. "<default>" holds characters that a gtest
// parameter name may not contain.
INSTANTIATE_TEST_SUITE_P(Languages, WindowCaptionsFitTest, ::testing::Values("<default>", "English"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "English" ? std::string("English")
                                                                       : std::string("BuiltIn");
                         });

}  // namespace
}  // namespace vantorel
