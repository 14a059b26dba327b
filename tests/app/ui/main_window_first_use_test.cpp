// What a new user meets in the main window, through the widgets and real event delivery: the
// position readout under the pointer anywhere on the map, the map hidden and shown under a
// drawn storm, the texts of windows that are shown without being activated, the storm labels
// at start and the windows owned by the main window opening above it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "app/open_files.h"
#include "app/ui/fault_notice_window.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/readout.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_io.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// A map picture whose every pixel tells its place: a track over it is told apart from the map.
QImage GradientMap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(40 + x % 150, 60 + y % 150, 180));
  }
  return image;
}

// Records, for every top-level window, its title once its showing is done (before anything
// asynchronous such as an activation could touch it) and the order in which windows came up.
class ShowRecorder : public QObject {
 public:
  ShowRecorder() { qApp->installEventFilter(this); }
  ~ShowRecorder() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::ShowToParent && widget != nullptr && widget->isWindow()) {
      order.push_back(widget);
      if (!first_title.count(widget)) first_title[widget] = widget->windowTitle();
    }
    return false;
  }
  int Position(const QWidget* widget) const {
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] == widget) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<QWidget*> order;
  std::map<QWidget*, QString> first_title;
};

class MainWindowFirstUseTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    Put("Settings.ini", "[ZENTHA]\r\nMode=0\r\nNormalExit=1\r\n");
  }
  void TearDown() override {
    if (!window_.isNull()) {
      window_->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  void PutMap(int scale, int width, int height) {
    MakeDirectoryPath(Path("nasa"));
    const QString path = QString::fromStdString(Path("nasa/nasa_" + std::to_string(scale) + ".jpg"));
    ASSERT_TRUE(GradientMap(width, height).save(path, "JPG"));
  }
  void UseEnglish() {
    const std::string built = VANTOREL_BUILT_PROGRAM_DIR;
    MakeDirectoryPath(Path("Language"));
    std::filesystem::copy_file(built + "/Language/English.lang", Path("Language/English.lang"));
    ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  }
  MainWindow* Open() {
    window_ = LoadMainWindow();
    EXPECT_FALSE(window_.isNull());
    QApplication::processEvents();
    return window_.data();
  }
  // A pointer move as the window system delivers it: to the window, which finds the widget
  // under the pointer and passes the move up from there as Qt does.
  void MovePointer(QPoint in_area) {
    QWidget* top = window_.data();
    const QPoint local = window_->Area().mapTo(top, in_area);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(local), QPointF(top->mapToGlobal(local)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &move);
  }
  std::string Readout() const { return window_->Area().PositionLabel()->text().toStdString(); }

  ScriptedServices services_;
  ScopedServices scope_{&services_};
  QPointer<MainWindow> window_;
};

TEST_F(MainWindowFirstUseTest, ReadoutShowsThePlaceUnderThePointerOverMapLabelsAndButtons) {
  PutMap(3, 1800, 900);
  MainWindow* window = Open();
  MapArea& area = window->Area();
  ASSERT_EQ(area.MapCanvasWidget()->Width(), 1800);
  ASSERT_TRUE(area.PositionLabel()->isVisible());
  const auto expected = [&area](QPoint in_area) {
    return PositionReadout(in_area.x() - area.MapCanvasWidget()->Left(), in_area.y() - area.MapCanvasWidget()->Top(),
                           1800, 900);
  };

  // The bare map at 70N 20E (5 pixels a degree).
  MovePointer(QPoint(100, 100));
  EXPECT_EQ(Readout(), "纬度：70.00N  经度：20.00E");
  // On the position label and on the storm label: the place beneath them.
  for (QLabel* label : {area.PositionLabel(), area.StormNameLabel()}) {
    const QPoint on_label = label->geometry().center();
    ASSERT_EQ(area.childAt(on_label), label);
    MovePointer(on_label);
    EXPECT_EQ(Readout(), expected(on_label));
  }
  // Panned: the same window point is another place.
  area.SetCanvasPosition(-300, -120);
  MovePointer(QPoint(100, 100));
  EXPECT_EQ(Readout(), "纬度：46.00N  经度：80.00E");
}

TEST_F(MainWindowFirstUseTest, MoveOverAreaTheSmallMapLeavesBareReadsThatPlaceAndShrinksTheWindow) {
  PutMap(1, 360, 180);
  Put("Settings.ini", "[ZENTHA]\r\nView=1\r\nNormalExit=1\r\n");
  MainWindow* window = Open();
  MapArea& area = window->Area();
  // Made larger than the map again (maximised, say): the area beyond the map is bare.
  window->resize(800, 600);
  ASSERT_GT(area.width(), 360);
  const QPoint beyond(area.width() - 10, 100);
  ASSERT_EQ(area.childAt(beyond), nullptr);
  MovePointer(beyond);
  EXPECT_EQ(Readout(), PositionReadout(beyond.x(), beyond.y(), 360, 180));
  EXPECT_EQ(area.width(), 360);
}

TEST_F(MainWindowFirstUseTest, HidingAndShowingTheMapKeepsTheTrackAndAZoomLeavesNoneOfIt) {
  const std::string built = VANTOREL_BUILT_PROGRAM_DIR;
  std::filesystem::copy_file(built + "/color.dll", Path("color.dll"));
  PutMap(3, 1800, 900);
  PutMap(4, 2400, 1200);
  const std::string deck = std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp112014.dat";
  // The bare scale-4 map as the canvas decodes it.
  QtCanvas bare4(nullptr, 2400, 1200);
  ASSERT_TRUE(bare4.SetBackgroundPicture(*ReadWholeFile(Path("nasa/nasa_4.jpg"))));

  for (const int method : {0, 1}) {
    SCOPED_TRACE("map drawing method " + std::to_string(method));
    Put("Settings.ini", "[ZENTHA]\r\nMode=0\r\nNormalExit=1\r\nMapDrawingMode=" + std::to_string(method) + "\r\n");
    ResetOptions();
    ResetGlobals();
    MainWindow* window = Open();
    MapArea& area = window->Area();
    const QImage bare = area.MapCanvasWidget()->Image().copy();
    OnMainFilesDropped(std::vector<std::string>{deck});
    const QImage drawn = area.MapCanvasWidget()->Image().copy();
    int track_pixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) track_pixels += drawn.pixel(x, y) != bare.pixel(x, y);
    }
    ASSERT_GT(track_pixels, 300) << "no track drawn";

    QAction* show_map = window->Menu().Action("main.menu.setting.zoom.display");
    show_map->trigger();  // hidden
    ASSERT_FALSE(AppOptions().show_map);
    const QImage hidden = area.MapCanvasWidget()->Image();
    const QRgb back = QColor(Qt::white).rgb();
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        if (drawn.pixel(x, y) != bare.pixel(x, y)) {
          ASSERT_EQ(hidden.pixel(x, y), drawn.pixel(x, y)) << "track pixel " << x << "," << y;
        } else if (method == 0) {
          ASSERT_EQ(hidden.pixel(x, y), back) << "map pixel " << x << "," << y;
        }
      }
    }
    show_map->trigger();  // shown again: the picture as it was
    ASSERT_TRUE(AppOptions().show_map);
    EXPECT_TRUE(area.MapCanvasWidget()->Image() == drawn);

    // A new scale: the bare map of that scale, nothing of the track drawn at the old one.
    area.ZoomInButton()->click();
    ASSERT_EQ(area.MapCanvasWidget()->Width(), 2400);
    EXPECT_TRUE(area.MapCanvasWidget()->Image() == bare4.Image());

    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window_.isNull());
  }
}

TEST_F(MainWindowFirstUseTest, WindowsShownWithoutActivationAndTheLabelsStartInTheLanguageFile) {
  PutMap(3, 1800, 900);
  Put("Settings.ini",
      "[ZENTHA]\r\nNormalExit=0\r\n[TempMemory]\r\nStormID=\"WP182019\"\r\nStormName=\"PHANFONE\"\r\n"
      "StormACE=12.5\r\n");
  UseEnglish();
  ShowRecorder shown;
  MainWindow* window = Open();
  MinimapWindow* minimap = window->Area().Minimap();
  FaultNoticeWindow* notice = window->findChild<FaultNoticeWindow*>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(minimap->isVisible());
  ASSERT_TRUE(notice->isVisible());
  // In the language file from the moment they are on screen, clicked or not.
  EXPECT_EQ(shown.first_title[minimap].toStdString(), "Minimap");
  EXPECT_EQ(shown.first_title[notice].toStdString(), "Fault notice");
  EXPECT_EQ(notice->findChild<QPushButton*>()->text().toStdString(), "&OK");
  EXPECT_EQ(notice->NotShowBox()->text().toStdString(), "&Never show again");
  EXPECT_EQ(minimap->hide_action->text().toStdString(), "Hide the minimap");

  // The storm labels start with their captions; the remembered storm waits in the globals.
  EXPECT_EQ(window->Area().StormLabelText(), "No cyclone.");
  EXPECT_EQ(window->Area().AceLabelText(), "ACE 0");
  EXPECT_EQ(Globals().current_storm_id, "WP182019");
  EXPECT_EQ(Globals().current_storm_name, "PHANFONE");
  EXPECT_FLOAT_EQ(static_cast<float>(Globals().current_storm_ace), 12.5f);
}

TEST_F(MainWindowFirstUseTest, TheFaultNoticeOpensAboveTheMainWindowAndTheMinimap) {
  PutMap(3, 1800, 900);
  Put("Settings.ini", "[ZENTHA]\r\nNormalExit=0\r\n");
  ShowRecorder shown;
  MainWindow* window = Open();
  FaultNoticeWindow* notice = window->findChild<FaultNoticeWindow*>();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->isVisible());
  const int notice_at = shown.Position(notice);
  ASSERT_GE(notice_at, 0);
  // Mapped after its owner and the minimap, so on top of both; still owned by the main window.
  EXPECT_GT(notice_at, shown.Position(window));
  EXPECT_GT(notice_at, shown.Position(window->Area().Minimap()));
  EXPECT_EQ(notice->parentWidget(), window);
  ASSERT_NE(notice->windowHandle(), nullptr);
  EXPECT_EQ(notice->windowHandle()->transientParent(), window->windowHandle());
}

}  // namespace
}  // namespace vantorel
