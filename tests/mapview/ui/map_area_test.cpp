// The map area offscreen: scale changes, panning, minimap recentring, labels, menu colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <utility>
#include <vector>

#include "mapview/map_picture.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/menu_style.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/scripted_services.h"
#include "state/ui/owned_window.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// Builds a fresh 800 by 600 map area per test, with scripted services installed before it exists
// and removed only after it is destroyed, so messages it shows are recorded.
class MapAreaTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetServices(&services_);
    area_ = std::make_unique<MapArea>();
    area_->resize(800, 600);
  }
  void TearDown() override {
    area_.reset();
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  // Writes nasa/nasa_<scale>.<ext>, the picture the area loads for that scale, as one solid
  // colour.
  void PutPicture(int scale, const char* ext, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Red 10, green 120, blue 200 read back as 0xC8780A in the canvas's 0x00BBGGRR form.
    image.fill(QColor(10, 120, 200));
    MakeDirectoryPath(Path("nasa"));
    ASSERT_TRUE(image.save(QString::fromStdString(Path("nasa/nasa_" + std::to_string(scale) + "." + ext))));
  }
  // Asks for a scale and applies it; false means the change was refused.
  bool Zoom(int scale) {
    Globals().display_scale = scale;
    return area_->ApplyZoom();
  }
  ScriptedServices services_;
  std::unique_ptr<MapArea> area_;
};

TEST_F(MapAreaTest, ScaleChangeSetsCanvasCaptionAndButtons) {
  struct Case {
    int scale;
    bool minus, plus;
  } cases[] = {{1, false, true}, {5, true, true}, {10, true, false}};
  // All pictures exist before the first change, so every case can succeed: a picture 18 times the
  // scale wide, and a caption of ten times the scale in percent, 50 % at scale 5.
  for (const auto& c : cases) PutPicture(c.scale, "jpg", 18 * c.scale, 9 * c.scale);
  for (const auto& c : cases) {
    ASSERT_TRUE(Zoom(c.scale));
    EXPECT_EQ(area_->MapCanvasWidget()->Width(), 18 * c.scale);
    EXPECT_EQ(area_->ZoomCaptionButton()->text().toStdString(), "显示比例：" + std::to_string(c.scale * 10) + " %");
    EXPECT_EQ(area_->ZoomOutButton()->isEnabled(), c.minus) << c.scale;
    EXPECT_EQ(area_->ZoomInButton()->isEnabled(), c.plus) << c.scale;
    EXPECT_EQ(Globals().applied_display_scale, c.scale);
    EXPECT_EQ(AppOptions().display_scale, c.scale);
  }
}

TEST_F(MapAreaTest, FailedChangeKeepsScale) {
  PutPicture(4, "jpg", 72, 36);
  ASSERT_TRUE(Zoom(4));
  // No nasa_7 file exists, so the change fails with one message and the scale, caption and canvas
  // width of scale 4 remain.
  EXPECT_FALSE(Zoom(7));
  EXPECT_EQ(Globals().display_scale, 4);
  EXPECT_EQ(AppOptions().display_scale, 4);
  EXPECT_EQ(area_->ZoomCaptionButton()->text().toStdString(), "显示比例：40 %");
  EXPECT_EQ(area_->MapCanvasWidget()->Width(), 72);
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "70% 显示比例所指定的文件“" + Path("nasa/nasa_7.*") + "”不存在！");
  EXPECT_EQ(messages[0].caption, "更改显示比例");
}

TEST_F(MapAreaTest, FirstFailureNeverLoadsTheMinimapPicture) {
  PutPicture(0, "jpg", 360, 180);
  // Without a successful change the scale falls back to 0, which names no picture, so nasa_0 is
  // never loaded and the canvas stays zero wide.
  EXPECT_FALSE(Zoom(3));
  EXPECT_EQ(Globals().display_scale, 0);
  EXPECT_FALSE(area_->ApplyZoom());  // scale 0 names no map
  EXPECT_EQ(area_->MapCanvasWidget()->Width(), 0);
}

// The map a change of scale or the show-map switch shows is given to the canvas with its
// file: the first drawing takes its pixels rather than copying them.
TEST_F(MapAreaTest, TheFirstDrawingOnTheShownMapTakesItsPixels) {
  PutPicture(4, "jpg", 72, 36);
  AppOptions().auto_mark = false;
  for (const bool through_show_map : {false, true}) {
    SCOPED_TRACE(through_show_map);
    ASSERT_TRUE(Zoom(4));
    QtCanvas& canvas = *area_->MapCanvasWidget();
    if (through_show_map) {
      AppOptions().show_map = false;
      area_->ApplyShowMap();
      AppOptions().show_map = true;
      area_->ApplyShowMap();
    }
    // Equal pixel addresses before and after the line show that the drawing took the shown map's
    // buffer rather than a copy.
    const uchar* shown = canvas.Image().constBits();
    const std::uint32_t map_colour = canvas.Pixel(10, 5);
    canvas.Line(0, 5, 70, 5);
    EXPECT_EQ(canvas.Image().constBits(), shown);
    EXPECT_NE(canvas.Pixel(10, 5), map_colour);
    // Clearing brings the map back under the line.
    canvas.Clear();
    EXPECT_EQ(canvas.Pixel(10, 5), map_colour);
  }
}

TEST_F(MapAreaTest, PngPictureAtScaleThree) {
  PutPicture(3, "png", 540, 270);
  Globals().terrain_drawing_mode = TerrainDrawing::kPaintedIn;
  ASSERT_TRUE(Zoom(3));
  EXPECT_EQ(area_->MapCanvasWidget()->Width(), 540);
  EXPECT_EQ(area_->MapCanvasWidget()->Pixel(10, 10), 0xC8780Au);  // painted in: 0x00BBGGRR
  area_->RepaintBaseMap();                            // no JPEG for scale 3: the repaint paints no map
  // With the map painted in from a PNG, the repaint finds no JPEG for scale 3 and leaves white.
  EXPECT_EQ(area_->MapCanvasWidget()->Pixel(10, 10), 0xFFFFFFu);
}

TEST_F(MapAreaTest, PictureAbove128MegabytesLoads) {
  // 6000 by 6000 pixels at four bytes each is 144,000,000 bytes, above 128 MiB (134,217,728).
  PutPicture(10, "jpg", 6000, 6000);  // 144 MB decoded
  ASSERT_TRUE(Zoom(10));
  EXPECT_EQ(area_->MapCanvasWidget()->Height(), 6000);
  EXPECT_TRUE(area_->MapCanvasWidget()->HasBackgroundPicture());
}

TEST_F(MapAreaTest, DragBeyondEdgeSnapsBackOnNextMove) {
  area_->MapCanvasWidget()->Resize(5400, 2700);
  area_->OnMainMapLeftDown(100, 100, 1);
  // Dragging 300 pixels right from the top-left puts the canvas at left 300, past the 0 limit.
  area_->UpdateMapView(400, 300, 1);  // drag right/down beyond the top-left edge
  EXPECT_EQ(area_->MapCanvasWidget()->Left(), 300);
  area_->OnMainMapLeftUp(400, 300, 0);
  EXPECT_EQ(area_->MapCanvasWidget()->Left(), 300);  // stays until the mouse moves again
  area_->UpdateMapView(10, 10, 0);
  // The next move clamps the canvas back into range, left and top 0.
  EXPECT_EQ(area_->MapCanvasWidget()->Left(), 0);
  EXPECT_EQ(area_->MapCanvasWidget()->Top(), 0);
}

TEST_F(MapAreaTest, MinimapRecentres) {
  area_->MapCanvasWidget()->Resize(5400, 2700);
  Globals().applied_display_scale = 3;
  struct Case {
    int x, y, left, top;
  } cases[] = {{180, 90, -2300, -1050}, {2, 2, 0, 0}, {359, 179, -4600, -2100}};
  for (const auto& c : cases) {
    area_->OnMinimapCanvasLeftDown(c.x, c.y, 1);
    area_->OnMinimapCanvasLeftUp(c.x, c.y, 0);
    EXPECT_EQ(area_->MapCanvasWidget()->Left(), c.left) << c.x;
    EXPECT_EQ(area_->MapCanvasWidget()->Top(), c.top) << c.y;
  }
  // The canvas stays where the last case put it, and no minimap drag starts.
  Globals().drawing_in_progress = true;  // during a run a click does not recentre
  area_->OnMinimapCanvasLeftDown(180, 90, 1);
  EXPECT_EQ(area_->MapCanvasWidget()->Left(), -4600);
  EXPECT_FALSE(area_->MinimapDragActive());
}

TEST_F(MapAreaTest, SmallMapShrinksWindowAndHidesMinimap) {
  area_->MapCanvasWidget()->Resize(360, 180);
  area_->Minimap()->show();
  // A canvas smaller than the area shrinks the area to the canvas's size and hides the minimap.
  area_->UpdateMapView(5, 5, 0);
  EXPECT_EQ(area_->width(), 360);
  EXPECT_EQ(area_->height(), 180);
  EXPECT_FALSE(area_->Minimap()->isVisible());
}

TEST_F(MapAreaTest, ReadoutAndLabels) {
  area_->MapCanvasWidget()->Resize(5400, 2700);
  // At 15 pixels per degree, x 4050 is 270 degrees east of the left edge, read as 90W, and y 0 is
  // 90N.
  area_->UpdateMapView(4050, 0, 0);
  EXPECT_EQ(area_->PositionLabel()->text().toStdString(), "纬度：90.00N  经度：90.00W");
  area_->SetOverlayLabelsVisible(false, true, true);
  area_->UpdateMapView(2700, 1350, 0);
  EXPECT_EQ(area_->PositionLabel()->text().toStdString(), "纬度：90.00N  经度：90.00W");  // hidden: not updated
  Globals().current_storm_id = "WP01";
  Globals().current_storm_name = "ALPHA";
  Globals().current_storm_ace = 12.3456789;
  area_->UpdateStormLabels(false);
  EXPECT_EQ(area_->StormLabelText(), "WP01 - ALPHA");
  // The ACE value is shown to six significant digits, so 12.3456789 gives 12.3457.
  EXPECT_EQ(area_->AceLabelText(), "ACE 12.3457");
}

TEST_F(MapAreaTest, AceLabelStaysUnderTheStormLabelAfterALayoutOnAPannedMap) {
  area_->MapCanvasWidget()->Resize(5400, 2700);
  area_->SetCanvasPosition(-1200, -700);
  // Label boxes are kept in canvas coordinates, so with the canvas at -1200, -700 the area's
  // top-left is canvas (1200, 700).
  area_->PlaceOverlayLabels();
  // A larger storm label, as the label settings window leaves it.
  area_->SetOverlayLabelLook(1, 0xFFFFFF, 40);
  // Font size 40 gives the storm label a height of 50, so the ACE label below it starts at canvas
  // y 750, 50 on the area.
  area_->LayoutOverlayLabels();
  const OverlayLabelState& labels = area_->OverlayLabels();
  EXPECT_EQ(labels.boxes[1].top, 700);
  EXPECT_EQ(labels.boxes[1].height, 50);
  EXPECT_EQ(labels.boxes[2].left, 1200);
  EXPECT_EQ(labels.boxes[2].top, 750);
  EXPECT_EQ(area_->AceLabel()->geometry().top(), 50);  // on the area: just under the storm label
}

// Shown or raised, the minimap goes above the main window only: every secondary window still
// open is raised after it, the active one last. (The offscreen platform has no stacking; the
// order asked for is what is checked.)
TEST_F(MapAreaTest, MinimapStaysBeneathOpenSecondaryWindows) {
  // Records each window raise, in order, in place of real stacking.
  std::vector<QWidget*> raised;
  SetWindowRaiseObserver([&raised](QWidget* window) { raised.push_back(window); });
  area_->show();
  QWidget update_window, info_window, closed_window;
  update_window.show();
  info_window.show();
  QApplication::setActiveWindow(&info_window);
  QMenu menu;
  // The open popup menu and the never-shown closed_window are not raised, which is why exactly
  // three raises are expected.
  menu.popup(QPoint(0, 0));
  MinimapWindow* minimap = area_->Minimap();
  const std::vector<std::pair<const char*, std::function<void()>>> paths = {
      {"show (F2)", [&] { area_->ShowMinimap(); }},
      {"restored after a modal window or a cycle", [&] { area_->RestoreMinimap(true); }},
      {"raised after the main window came up", [&] { area_->RaiseMinimap(); }},
  };
  for (const auto& [what, run] : paths) {
    SCOPED_TRACE(what);
    QApplication::setActiveWindow(&info_window);
    raised.clear();
    run();
    EXPECT_TRUE(minimap->isVisible());
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[0], minimap);
    EXPECT_EQ(raised[1], &update_window);
    EXPECT_EQ(raised[2], &info_window);  // the active one keeps the top
  }
  raised.clear();
  // Restoring with false hides the minimap instead of showing it.
  area_->RestoreMinimap(false);
  EXPECT_FALSE(minimap->isVisible());
  area_->RaiseMinimap();  // hidden: nothing to raise
  EXPECT_TRUE(raised.empty());
  menu.hide();
  SetWindowRaiseObserver({});
}

TEST_F(MapAreaTest, MinimapCloseOnlyHides) {
  area_->Minimap()->show();
  // The close is refused, returning false, yet the window is hidden; only the exit action reaches
  // on_exit.
  EXPECT_FALSE(area_->Minimap()->close());
  EXPECT_FALSE(area_->Minimap()->isVisible());
  bool exited = false;
  area_->Minimap()->on_exit = [&] { exited = true; };
  area_->Minimap()->exit_action->trigger();
  EXPECT_TRUE(exited);
}

TEST_F(MapAreaTest, MinimapMenuIsReadableWithoutFormTheme) {
  // No "Form.tfm" has filled the menu colours: the minimap's menu takes DefaultMenuStyle(),
  // not eleven zeros (black text on black).
  QMenuBar bar;
  RegisterMenuBar(MenuBarOwner::kMain, &bar);
  Globals().menu_style = {};
  MapArea area;
  EXPECT_EQ(MenuBarColours(area.Minimap()->MenuBar()), DefaultMenuStyle());
  EXPECT_EQ(Globals().menu_style, DefaultMenuStyle());
  RegisterMenuBar(MenuBarOwner::kMain, nullptr);
}

TEST_F(MapAreaTest, FormThemeAppliesLabelsAndMenuColours) {
  QMenuBar bar;
  RegisterMenuBar(MenuBarOwner::kMain, &bar);
  std::string bytes;
  auto word = [&bytes](std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<char>((v >> s) & 0xFF));
  };
  // Six little-endian words, a colour and a font size for each of three labels: the top byte of
  // 0xFF0000FF is masked off, size 500 is clamped, and size 20 gives a box height of 25.
  word(0xFF0000FF), word(20), word(0x00FF00), word(500), word(0x0000FF), word(12);
  Put("Form.tfm", bytes);  // 24 bytes: labels only
  area_->LoadFormTheme();
  EXPECT_EQ(area_->OverlayLabelLook(0).colour, 0x0000FF);              // masked
  EXPECT_EQ(area_->OverlayLabelLook(1).font_size, kMaxLabelFontSize);  // clamped
  EXPECT_EQ(area_->OverlayLabels().boxes[0].height, 25);
  CaptureMenuStyle();
  EXPECT_EQ(Globals().menu_style, DefaultMenuStyle());
  area_->SaveFormTheme();
  // The saved theme holds the 24 label bytes and eleven four-byte menu colours, 68 bytes in all.
  EXPECT_EQ(ReadWholeFile(Path("Form.tfm"))->size(), 68u);
  // The eleven menu colours are added to the 24 label bytes, and the 68-byte file also colours the
  // menus; the eleventh is 0x010203 times 11, on both the main and the minimap menu bars.
  for (int i = 0; i < 11; ++i) word(0x010203u * static_cast<std::uint32_t>(i + 1));
  Put("Form.tfm", bytes);
  area_->LoadFormTheme();
  EXPECT_EQ(MenuBarColours(&bar)[10], 0x010203 * 11);
  EXPECT_EQ(MenuBarColours(area_->Minimap()->MenuBar())[10], 0x010203 * 11);
  EXPECT_TRUE(bar.styleSheet().contains("QMenu"));
  RegisterMenuBar(MenuBarOwner::kMain, nullptr);
}

}  // namespace
}  // namespace vantorel
