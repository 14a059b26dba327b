// The cyclone information window on real widgets: opened on a storm drawn from a local file
// and on one loaded as the b-deck window does, its labels and scales, zoom, scrolling, hover
// readouts on their timers, the language texts, and pictures of both charts of real storms.
// With VANTOREL_SAVE_PICTURES set the window's pages are also written under /tmp for a look.
#include "windows/ui/cyclone_info_window.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/recording_map_view_host.h"
#include "mapview/ui/qt_canvas.h"
#include "online/remote_download.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"
#include "tracks/bdeck_converter.h"

namespace vantorel {
namespace {

std::string Deck(const std::string& name) { return std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name; }

bool LibraryInstalled() {
  void* library = dlopen("libgdiplus.so.0", RTLD_LAZY);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

class CycloneInfoWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    if (!LibraryInstalled()) GTEST_SKIP() << "libgdiplus not installed";
    GdipSessionStartup();
    parent_.setGeometry(100, 100, 800, 600);
  }
  void TearDown() override {
    if (CycloneInfoWindow* window = CycloneInfoWindowInstance()) window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMapViewHost(nullptr);
    if (GdiplusToken != 0) GdipSessionShutdown();
    TempProgramFolderTest::TearDown();
  }

  // A b-deck drawn by the drawing run from a local copy: current_track_file is its kept track.
  void DrawLocalDeck(const std::string& deck) {
    Put("local/" + deck, *ReadWholeFile(Deck(deck)));
    SetMapViewHost(&host_);
    Globals().open_file_queue = {Path("local/" + deck)};
    DrawQueuedFiles();
  }
  // A b-deck as the b-deck window's load leaves it: converted into Data/bdeck, then finished.
  void LoadDeckAsTheBdeckWindowDoes(const std::string& id) {
    ConvertBdeckToTcl(*ReadWholeFile(Deck("b" + id + ".dat")), "b" + id + ".tcl", "");
    DownloadResult result;
    result.status = DownloadStatus::kDone;
    result.storm_id = id;
    result.track_file = ProgramPath("Data/bdeck/b" + id + ".tcl");
    FinishBdeckLoad(result);
  }
  CycloneInfoWindow* Open() {
    enabled_.clear();
    return LoadCycloneInfoWindow(&parent_, [this](bool on) { enabled_.push_back(on); });
  }
  // The window's client area as shown, tab by tab.
  QImage Photograph(CycloneInfoWindow* window, int page, const std::string& name) {
    window->Tabs()->setCurrentIndex(page);
    const QImage image = window->grab().toImage();
    image.save(QString::fromStdString(Path(name)));
    if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) image.save(QString::fromStdString("/tmp/vantorel_" + name));
    return image;
  }

  QWidget parent_;
  RecordingMapViewHost host_{1800, 900, 800, 600};
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
  std::vector<bool> enabled_;
};

TEST_F(CycloneInfoWindowTest, StormDrawnFromALocalFile) {
  DrawLocalDeck("bal092022.dat");
  ASSERT_EQ(Globals().current_track_file, Path("Data/bdeck/bal092022.tcl"));
  CycloneInfoWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(enabled_, (std::vector<bool>{false, true}));  // the item is off only while it loads
  EXPECT_EQ(window->windowTitle(), QStringLiteral("气旋信息"));
  EXPECT_EQ(window->size(), QSize(400, 350));
  EXPECT_EQ(window->PeakWindLabel()->text(), QStringLiteral("VMAX=140kts (HU)"));
  EXPECT_EQ(window->LowestPressureLabel()->text(), QStringLiteral("MSLP=937mb (HU)"));
  EXPECT_EQ(window->TitleLabel()->text(), QStringLiteral("AL09 - IAN"));
  EXPECT_TRUE(window->OpenButton()->isEnabled());
  EXPECT_EQ(window->IntensityChartScale(), 1);
  EXPECT_EQ(window->WindAxisLabels()[0]->text(), QStringLiteral("200"));
  EXPECT_EQ(window->PressureAxisLabels()[1]->text(), QStringLiteral("1000"));
  EXPECT_EQ(window->MovementChartScale(), 4);
  EXPECT_TRUE(window->ScrollBar()->isEnabled());
  EXPECT_EQ(window->ScrollBar()->maximum(), window->IntensityChart()->Width() - 320);
  // The whole movement chart fits on its page.
  const QWidget* page = window->Tabs()->widget(1);
  EXPECT_GE(page->height(), 264) << "page " << page->width() << " x " << page->height();
  EXPECT_TRUE(ChartImage.IsEmpty() && ChartFont.IsEmpty());
  // "km/h" in the top left corner, drawn in the chart font: grey text pixels between the frame
  // and the rings.
  const QImage movement = window->MovementChart()->Image();
  int text_pixels = 0;
  for (int y = 2; y < 14; ++y) {
    for (int x = 2; x < 34; ++x) text_pixels += qGray(movement.pixel(x, y)) < 0xE0 ? 1 : 0;
  }
  EXPECT_GE(text_pixels, 12) << "no chart text: the chart font was refused";

  window->OpenButton()->click();
  const auto opened = services_.CallsOf("document");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, Path("Data/bdeck/bal092022.tcl"));
}

TEST_F(CycloneInfoWindowTest, StormLoadedThroughTheBdeckWindowReplacesTheOpenWindow) {
  Globals().current_track_file = "";
  CycloneInfoWindow* empty = Open();
  EXPECT_EQ(empty->TitleLabel()->text(), QString());
  EXPECT_FALSE(empty->OpenButton()->isEnabled());
  EXPECT_FALSE(empty->ScrollBar()->isEnabled());
  EXPECT_EQ(empty->WindAxisLabels()[0]->text(), QStringLiteral("100"));  // the weaker scale
  EXPECT_EQ(empty->PressureAxisLabels()[0]->text(), QStringLiteral("1050"));
  EXPECT_EQ(empty->PressureAxisLabels()[4]->text(), QStringLiteral("950"));

  LoadDeckAsTheBdeckWindowDoes("wp072014");
  ASSERT_EQ(Globals().current_track_file, Path("Data/bdeck/bwp072014.tcl"));
  CycloneInfoWindow* window = Open();
  EXPECT_NE(window, empty);
  EXPECT_EQ(CycloneInfoWindowInstance(), window);
  EXPECT_EQ(window->TitleLabel()->text(), QStringLiteral("WP07 - HAGIBIS"));
  EXPECT_EQ(window->PeakWindLabel()->text().left(9), QStringLiteral("VMAX=50kt"));
  EXPECT_EQ(window->IntensityChartScale(), 2);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CycloneInfoWindowInstance(), window);
  EXPECT_EQ(parent_.findChildren<CycloneInfoWindow*>().size(), 1);
}

TEST_F(CycloneInfoWindowTest, ZoomScrollAndWheel) {
  LoadDeckAsTheBdeckWindowDoes("wp112014");
  CycloneInfoWindow* window = Open();
  QSlider* slider = window->ScaleSlider();
  window->OnCycloneInfoMenuZoomIn();
  EXPECT_EQ(window->MovementChartScale(), 5);
  window->OnCycloneInfoMovementChartWheel(-3);
  EXPECT_EQ(window->MovementChartScale(), 2);
  window->OnCycloneInfoMenuZoomOut();
  window->OnCycloneInfoMenuZoomOut();  // at 1 nothing changes
  EXPECT_EQ(slider->value(), 1);
  window->OnCycloneInfoMovementChartWheel(40);
  EXPECT_EQ(window->MovementChartScale(), 10);
  window->OnCycloneInfoMenuZoomIn();  // at the maximum nothing changes
  EXPECT_EQ(slider->value(), 10);
  EXPECT_TRUE(ChartImage.IsEmpty() && ChartFont.IsEmpty());

  // Halong ran for 13 days: the chart scrolls; the wheel moves it a fix a notch.
  QScrollBar* bar = window->ScrollBar();
  ASSERT_TRUE(bar->isEnabled());
  window->OnCycloneInfoIntensityChartWheel(-2);
  EXPECT_EQ(bar->value(), 24);
  EXPECT_EQ(window->IntensityChart()->Left(), -24);
  EXPECT_EQ(window->DateAxis()->Left(), -24);
  window->OnCycloneInfoIntensityChartWheel(5);
  EXPECT_EQ(bar->value(), 0);
  bar->setValue(bar->maximum());
  EXPECT_EQ(window->IntensityChart()->Left(), -bar->maximum());

  QMenu* menu = window->OnCycloneInfoMovementChartRightDown(window->mapToGlobal(QPoint(200, 200)));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 4);
  menu->hide();
}

TEST_F(CycloneInfoWindowTest, HoverReadoutsOnTheirTimers) {
  LoadDeckAsTheBdeckWindowDoes("wp112014");
  CycloneInfoWindow* window = Open();
  QtCanvas* chart = window->IntensityChart();
  const QImage before = chart->Image().copy();
  window->OnCycloneInfoIntensityChartMouseMove(30, 100);
  EXPECT_EQ(window->ReadoutLabel()->text(), QStringLiteral("坐标：99kts 949mb"));
  EXPECT_TRUE(window->IntensityHoverTimer()->isActive());
  EXPECT_EQ(window->IntensityHoverTimer()->interval(), 2500);
  EXPECT_NE(chart->Image(), before);
  window->OnCycloneInfoIntensityHoverTimerTick();
  EXPECT_FALSE(window->IntensityHoverTimer()->isActive());
  EXPECT_EQ(window->ReadoutLabel()->text(), QString());
  EXPECT_EQ(chart->Image(), before);  // the chart itself is the background: nothing lost

  QtCanvas* movement = window->MovementChart();
  const QImage plain = movement->Image().copy();
  window->OnCycloneInfoMovementChartMouseMove(132, 132);  // the centre: no NaN, no crash
  EXPECT_EQ(window->ReadoutLabel()->text(), QStringLiteral("移动速度：0kph 移动方向：0°"));
  window->OnCycloneInfoMovementChartMouseMove(232, 132);
  EXPECT_EQ(window->ReadoutLabel()->text(), QStringLiteral("移动速度：25kph 移动方向：90°"));
  EXPECT_TRUE(window->MovementHoverTimer()->isActive());
  window->OnCycloneInfoIntensityChartMouseMove(10, 10);
  window->Tabs()->setCurrentIndex(1);  // a page change does both ticks' work
  EXPECT_FALSE(window->MovementHoverTimer()->isActive());
  EXPECT_FALSE(window->IntensityHoverTimer()->isActive());
  EXPECT_EQ(window->ReadoutLabel()->text(), QString());
  EXPECT_EQ(movement->Image(), plain);
  EXPECT_EQ(chart->Image(), before);

  // Saving clears a hover mark first.
  window->OnCycloneInfoMovementChartMouseMove(40, 40);
  services_.save_answers.push_back(Path("halong.png"));
  window->OnCycloneInfoMenuSaveImage();
  const auto png = testing::ProbePngFile(Path("halong.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->channels, 3);
  EXPECT_EQ(png->Rgb(60, 60), static_cast<std::uint32_t>(plain.pixel(60, 60) & 0xFFFFFF));
}

// The pointer rests on the movement chart while the wheel zooms it: the hover line drawn
// before the notch must not stay under the new chart, on screen or in the saved picture.
TEST_F(CycloneInfoWindowTest, ZoomWithTheHoverLineShowingDrawsAClearChart) {
  DrawLocalDeck("bal092022.dat");
  CycloneInfoWindow* window = Open();
  QtCanvas* movement = window->MovementChart();
  window->OnCycloneInfoMovementChartWheel(1);
  const QImage zoomed = movement->Image().copy();  // scale 5, drawn without a hover mark
  window->OnCycloneInfoMovementChartWheel(-1);
  ASSERT_EQ(window->MovementChartScale(), 4);
  const QImage plain = movement->Image().copy();

  window->Tabs()->setCurrentIndex(1);
  window->OnCycloneInfoMovementChartMouseMove(10, 10);
  ASSERT_NE(movement->Image(), plain);  // the hover line shows
  window->OnCycloneInfoMovementChartWheel(1);
  if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) {
    // The screen as a display server shows it (under Xvfb with QT_QPA_PLATFORM=xcb).
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("/tmp/vantorel_zoomed_under_pointer.png"));
  }
  window->OnCycloneInfoMovementHoverTimerTick();
  EXPECT_EQ(window->MovementChartScale(), 5);
  int differing = 0;
  for (int y = 0; y < zoomed.height(); ++y) {
    for (int x = 0; x < zoomed.width(); ++x) differing += movement->Image().pixel(x, y) != zoomed.pixel(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0) << "pixels left from the hover line";

  // Saved right after a notch with the pointer on the chart: the picture is the chart alone.
  window->OnCycloneInfoMovementChartMouseMove(10, 10);
  window->OnCycloneInfoMovementChartWheel(-1);
  services_.save_answers.push_back(Path("ian.png"));
  window->OnCycloneInfoMenuSaveImage();
  const auto png = testing::ProbePngFile(Path("ian.png"));
  ASSERT_TRUE(png);
  int saved_differing = 0;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      saved_differing += png->Rgb(x, y) != static_cast<std::uint32_t>(plain.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    }
  }
  EXPECT_EQ(saved_differing, 0) << "pixels of the hover line in the saved picture";
}

TEST_F(CycloneInfoWindowTest, LanguageTextsWhenOpenOnly) {
  ApplyCycloneInfoWindowLanguage();  // no window: nothing happens
  Put("Language/English.lang",
      "[language]\r\ninfo.title=Cyclone details\r\ninfo.unit.folder.1=Wind and pressure\r\n"
      "info.unit.folder.2=Movement\r\ninfo.unit.size=&Scale:\r\ninfo.unit.start_point=Start\r\n"
      "info.unit.end_point=End\r\ninfo.unit.path=Track\r\ninfo.unit.open=&Open\r\n"
      "info.unit.open.hint=Open the track file\r\ninfo.menu.rightclick.save_image=&Save the picture\r\n"
      "info.vmax=Peak %dkt\r\n");
  Globals().current_track_file = "";
  CycloneInfoWindow* window = Open();
  EXPECT_EQ(window->Tabs()->tabText(0), QStringLiteral("风速气压"));  // not yet: <default> language
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  ApplyCycloneInfoWindowLanguage();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Cyclone details"));
  EXPECT_EQ(window->Tabs()->tabText(0), QStringLiteral("Wind and pressure"));
  EXPECT_EQ(window->Tabs()->tabText(1), QStringLiteral("Movement"));
  EXPECT_EQ(window->ScaleCaption()->text(), QStringLiteral("&Scale:"));
  EXPECT_EQ(window->Legend()[0]->text(), QStringLiteral("●Start"));
  EXPECT_EQ(window->Legend()[1]->text(), QStringLiteral("●End"));
  EXPECT_EQ(window->Legend()[2]->text(), QStringLiteral("Track"));
  EXPECT_EQ(window->OpenButton()->text(), QStringLiteral("&Open"));
  EXPECT_EQ(window->OpenButton()->toolTip(), QStringLiteral("Open the track file"));
  EXPECT_EQ(window->CloseButton()->text(), QStringLiteral("&C.关闭"));  // not in the file
  EXPECT_EQ(window->ChartMenu()->actions()[3]->text(), QStringLiteral("&Save the picture"));
}

// Both charts of two real storms, photographed: Ian (Atlantic, strong scale, scrolling) and
// Halong (western Pacific, 13 days, a loop in its track).
TEST_F(CycloneInfoWindowTest, PicturesOfRealStorms) {
  for (const std::string id : {"al092022", "wp112014"}) {
    LoadDeckAsTheBdeckWindowDoes(id);
    CycloneInfoWindow* window = Open();
    const QImage intensity = Photograph(window, 0, id + "_intensity.png");
    const QImage movement = Photograph(window, 1, id + "_movement.png");
    ASSERT_EQ(intensity.size(), QSize(400, 350));
    // Red wind and blue pressure lines on the intensity page; green path on the movement page.
    int red = 0, blue = 0, green = 0;
    for (int y = 0; y < intensity.height(); ++y) {
      for (int x = 0; x < intensity.width(); ++x) {
        const QColor c = intensity.pixelColor(x, y);
        red += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        blue += c.blue() > 200 && c.red() < 60 && c.green() < 60 ? 1 : 0;
        const QColor m = movement.pixelColor(x, y);
        green += m.green() > 100 && m.red() < 120 && m.blue() < 120 ? 1 : 0;
      }
    }
    EXPECT_GT(red, 200) << id;
    EXPECT_GT(blue, 200) << id;
    EXPECT_GT(green, 200) << id;
    services_.save_answers.push_back(Path(id + "_chart.png"));
    window->OnCycloneInfoMenuSaveImage();
    const auto png = testing::ProbePngFile(Path(id + "_chart.png"));
    ASSERT_TRUE(png) << id;
    EXPECT_EQ(png->width, 264);
    if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) {
      std::filesystem::copy_file(Path(id + "_chart.png"), "/tmp/vantorel_" + id + "_chart.png",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

}  // namespace
}  // namespace vantorel
