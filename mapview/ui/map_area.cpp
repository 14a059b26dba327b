#include "mapview/ui/map_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "mapview/draw/line_set.h"
#include "mapview/draw/map_surface.h"
#include "mapview/map_picture.h"
#include "mapview/map_scale.h"
#include "mapview/readout.h"
#include "mapview/ui/menu_style.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "mapview/ui/start_map_picture.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "platform/input_limits.h"
#include "platform/services.h"
#include "state/display_scale.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/ui/owned_window.h"
#include "state/ui/window_texts.h"

namespace vantorel {

namespace {

QString CssColour(std::uint32_t colour) {
  return QStringLiteral("#%1%2%3")
      .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

int Keys(const QMouseEvent* event) { return static_cast<int>(event->buttons()) | static_cast<int>(event->modifiers()); }

}  // namespace

MapArea::MapArea(QWidget* parent) : QWidget(parent) {
  setMinimumSize(1, 1);
  map_canvas_ = new QtCanvas(this, 0, 0);
  map_canvas_->setMouseTracking(true);
  map_canvas_->setCursor(Qt::CrossCursor);
  map_canvas_->setFocusPolicy(Qt::StrongFocus);
  map_canvas_->installEventFilter(this);
  const std::array<std::uint32_t, 3> colours = {0xFFFFFF, 0x50DCFF, 0xFFDC96};
  for (int i = 0; i < 3; ++i) {
    QLabel* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);  // storm names and translations are outside text
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Left-button drags and moves over a label act on the map beneath; the right button opens
    // the label's own pop-up.
    label->setMouseTracking(true);
    label->installEventFilter(this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    overlay_labels_[static_cast<std::size_t>(i)] = label;
    labels_.colour[static_cast<std::size_t>(i)] = colours[static_cast<std::size_t>(i)];
    ApplyLabelLook(i);
  }
  // First captions: kept until a readout, a drawn storm or the language file replaces them.
  position_label_->setText(QStringLiteral("纬度：XX.XXN  经度：XXX.XXE"));
  storm_name_label_->setText(QStringLiteral("无气旋。"));
  ace_label_->setText(QString::fromStdString(AceLabelCaption(0)));
  zoom_in_button_ = new QToolButton(this);
  zoom_in_button_->setText("+");
  zoom_caption_button_ = new QRadioButton(this);
  zoom_caption_button_->setChecked(false);
  // 104 pixels hold the caption only in a small face; an opaque box keeps it readable on the map.
  zoom_caption_button_->setAutoFillBackground(true);
  QFont caption_font = zoom_caption_button_->font();
  caption_font.setPixelSize(11);
  zoom_caption_button_->setFont(caption_font);
  zoom_out_button_ = new QToolButton(this);
  zoom_out_button_->setText("-");
  connect(zoom_in_button_, &QToolButton::clicked, this, [this] {
    if (on_zoom_step) on_zoom_step(1);
  });
  connect(zoom_out_button_, &QToolButton::clicked, this, [this] {
    if (on_zoom_step) on_zoom_step(-1);
  });
  connect(zoom_caption_button_, &QRadioButton::clicked, this, [this] {
    if (on_zoom_text_clicked) on_zoom_text_clicked();
    zoom_caption_button_->setChecked(false);  // only marked while it opens the settings
  });
  LayoutOverlayLabels();
  minimap_ = std::make_unique<MinimapWindow>(this);
  SetMapViewHost(this);
}

MapArea::~MapArea() {
  if (CurrentMapView() == this) SetMapViewHost(nullptr);
  minimap_.reset();
}

Canvas& MapArea::MapCanvas() { return *map_canvas_; }

MapViewGeometry MapArea::View() const {
  return {map_canvas_->Left(), map_canvas_->Top(), map_canvas_->Width(), map_canvas_->Height(), width(), height()};
}

void MapArea::MoveCanvas(int left, int top) {
  map_canvas_->Move(left, top);
  SyncLabelWidgets();
}

void MapArea::SyncLabelWidgets() {
  // Label boxes are canvas coordinates; the widgets sit on this area, shifted by the pan.
  for (std::size_t i = 0; i < 3; ++i) {
    const LabelBox& box = labels_.boxes[i];
    // The box height is 1.25 x the font size in points, but the font is drawn in pixels at
    // 96 dpi: never let the widget cut off the bottom of the glyphs.
    const int text_height = overlay_labels_[i]->fontMetrics().height();
    overlay_labels_[i]->setGeometry(box.left + map_canvas_->Left(), box.top + map_canvas_->Top(),
                                    std::max(0, box.width), std::max({0, box.height, text_height}));
    overlay_labels_[i]->setVisible(labels_.visible[i]);
    overlay_labels_[i]->raise();
  }
}

// ---- labels ------------------------------------------------------------------------------

void MapArea::ApplyLabelLook(int index) {
  const auto i = static_cast<std::size_t>(index);
  QLabel* label = overlay_labels_[i];
  QFont font = label->font();
  font.setFamily(QStringLiteral("黑体"));
  font.setPixelSize(FontPixelsAt96Dpi(labels_.font_size[i]));  // as on the canvas
  label->setFont(font);
  label->setStyleSheet(
      QStringLiteral("QLabel { color: %1; background: transparent; }").arg(CssColour(labels_.colour[i])));
}

LabelLook MapArea::OverlayLabelLook(int index) const {
  const auto i = static_cast<std::size_t>(std::clamp(index, 0, 2));
  return {static_cast<std::int32_t>(labels_.colour[i]), labels_.font_size[i]};
}

void MapArea::SetOverlayLabelLook(int index, std::int32_t colour, std::int64_t font_size) {
  if (index < 0 || index > 2) return;
  const auto i = static_cast<std::size_t>(index);
  labels_.colour[i] = MaskColour(colour);
  labels_.font_size[i] = ClampLabelFontSize(font_size);
  ApplyLabelLook(index);
}

void MapArea::SetOverlayLabelsVisible(bool position, bool storm, bool ace) {
  labels_.visible = {position, storm, ace};
  SyncLabelWidgets();
}

void MapArea::PlaceOverlayLabels() {
  vantorel::PlaceOverlayLabels(labels_, map_canvas_->Left(), map_canvas_->Top(), width());
  SyncLabelWidgets();
}

void MapArea::LayoutOverlayLabels() {
  vantorel::LayoutOverlayLabels(labels_);
  // The layout puts the ACE label under the storm label as if the map were not panned; placed
  // at once, it stays at the top of the visible part instead of waiting for the next move.
  PlaceOverlayLabels();
}

void MapArea::UpdateStormLabels(bool keep_when_no_id) {
  const AppGlobals& g = Globals();
  storm_name_label_->setText(QString::fromStdString(StormLabelCaption(
      g.current_storm_id, g.current_storm_name, storm_name_label_->text().toStdString(), keep_when_no_id)));
  ace_label_->setText(QString::fromStdString(AceLabelCaption(g.current_storm_ace)));
}

std::string MapArea::StormLabelText() const { return storm_name_label_->text().toStdString(); }
std::string MapArea::AceLabelText() const { return ace_label_->text().toStdString(); }

// ---- scale and map picture -------------------------------------------------------------

bool MapArea::PaintPictureIntoCanvas(std::string_view bytes) {
  // Decoded straight into the canvas's own pixels: no second full-size copy of the map, and
  // no filling of a new canvas that the picture covers anyway.
  CanvasPixels pixels = map_canvas_->MapPixels(QtCanvas::MapPaint::kWhole);
  const bool ok = DecodePictureInto(bytes, [&pixels](int w, int h, int* stride) -> std::uint32_t* {
    if (w != pixels.width || h != pixels.height) return nullptr;
    *stride = pixels.stride;
    return pixels.data;
  });
  if (!ok) {
    // Another size than the canvas, or damaged: drawn at its own size, or not at all.
    map_canvas_->Clear();
    // The clear may have put other pixels under the canvas: take them again.
    pixels = map_canvas_->MapPixels(QtCanvas::MapPaint::kPart);
    if (const auto picture = DecodePicture(bytes)) {
      for (int y = 0; y < std::min(picture->height, pixels.height); ++y) {
        std::copy_n(picture->pixels.data() + static_cast<std::size_t>(y) * picture->width,
                    std::min(picture->width, pixels.width), pixels.data + static_cast<std::size_t>(y) * pixels.stride);
      }
    }
  }
  map_canvas_->PixelsChanged();
  return ok;
}

bool MapArea::ApplyZoom() {
  AppGlobals& g = Globals();
  Options& options = AppOptions();
  const int scale = g.display_scale;
  // Only a display scale names a map: scale 0 must never pick up the minimap's nasa_0.
  const auto path = IsDisplayScale(scale) ? FindMapPicture(scale) : std::nullopt;
  // The first map of the run may have been decoded while the splash faded in.
  const MapStartRequest request{scale, g.terrain_drawing_mode, options.auto_mark};
  std::optional<StartMapPicture> prepared;
  if (path) prepared = TakeStartMapPicture(*path, request);
  if (!options.show_map) prepared.reset();
  std::optional<std::string> bytes;
  std::optional<FileStamp> stamp;  // taken before the read
  const auto read_map = [&] {
    stamp = CurrentFileStamp(*path);
    bytes = ReadWholeFile(*path, kMaxMapPictureFileBytes);
  };
  PictureSize size;
  if (prepared) {
    size = {prepared->picture.width(), prepared->picture.height()};
    stamp = prepared->stamp;
  } else if (path) {
    read_map();
  }
  if (bytes) size = ReadPictureSize(*bytes);
  // A header far beyond the scale's size, or none (an empty or cut file, one that cannot be
  // read), is refused before the canvas takes that size. A file that matched is never reported
  // as missing.
  if (!MapPictureSizeAccepted(size, scale)) {
    const std::string text =
        path ? ZoomUnreadableText(scale, *path) : ZoomMissingText(scale, MapPicturePattern(scale));
    ShowMessage(text, ZoomMissingCaption(), MsgButtons::Ok, MsgIcon::Error);
    g.display_scale = g.applied_display_scale;
    return false;
  }
  // A new scale starts from a bare map: nothing drawn at the old one survives, and the old
  // picture goes without a pass over the drawing.
  map_canvas_->ClearWithoutPicture();
  MoveCanvas(0, 0);
  map_canvas_->Resize(size.width, size.height);
  bool shown = true;
  const bool adopted =
      prepared && map_canvas_->AdoptMapPicture(std::move(prepared->picture), std::move(prepared->drawing_copy),
                                               g.terrain_drawing_mode != TerrainDrawing::kPaintedIn, std::move(prepared->lines_drawn),
                                               std::move(prepared->drawn_over));
  // A picture is taken only for its own request: the lines are on it when they were asked for.
  const bool lines_drawn_ahead = adopted && request.reference_lines;
  // Not taken (never on the bare canvas of its size just made): the file is read as usual.
  if (prepared && !adopted) read_map();
  if (adopted) {
    // The canvas holds the map as the decode below would have left it.
  } else if (options.show_map && !bytes) {
    shown = false;
  } else if (options.show_map && g.terrain_drawing_mode == TerrainDrawing::kPaintedIn) {
    shown = PaintPictureIntoCanvas(*bytes);
  } else if (options.show_map) {
    shown = map_canvas_->SetBackgroundPicture(*bytes);
  } else {
    map_canvas_->Clear();
  }
  if (shown && stamp && options.show_map && g.terrain_drawing_mode != TerrainDrawing::kPaintedIn) {
    map_canvas_->SetBackgroundSource(*path, *stamp);
  }
  bytes.reset();
  // Damaged part-way: no half-grey map. The scale applies on a canvas without map, sized by the
  // file's header; the user hears of it once, when the change is done.
  if (!shown) map_canvas_->ClearWithoutPicture();
  zoom_caption_button_->setChecked(false);
  options.display_scale = scale;
  zoom_caption_button_->setText(QString::fromStdString(ZoomCaption(scale)));
  g.track_extent = {};
  g.last_fix_position = {};
  if (lines_drawn_ahead) {
    // The lines are on the adopted picture; the pen is left as drawing them would leave it.
    if (prepared->line_pen) SetLineSetPen(*map_canvas_, *prepared->line_pen);
  } else if (options.auto_mark) {
    DrawLineSet(*map_canvas_);
  }
  map_canvas_->setFocus();
  OnMinimapCanvasMouseMove(0, 0, 0);
  g.applied_display_scale = scale;
  const ZoomButtonState buttons = ZoomButtonsFor(options.display_scale);
  zoom_out_button_->setEnabled(buttons.minus_enabled);
  zoom_in_button_->setEnabled(buttons.plus_enabled);
  if (!shown) ShowMessage(ZoomUnreadableText(scale, *path), ZoomMissingCaption(), MsgButtons::Ok, MsgIcon::Warning);
  return true;
}

void MapArea::RepaintBaseMap() {
  map_canvas_->Clear();
  if (Globals().terrain_drawing_mode == TerrainDrawing::kPaintedIn && AppOptions().show_map) {
    const auto bytes = ReadWholeFile(MapJpegPath(Globals().display_scale), kMaxMapPictureFileBytes);
    // A picture far beyond the scale's size counts as missing.
    if (bytes && MapPictureSizeAccepted(ReadPictureSize(*bytes), Globals().display_scale)) {
      PaintPictureIntoCanvas(*bytes);
    }
  }
  storm_name_label_->update();
  ace_label_->update();
  if (AppOptions().auto_mark) DrawLineSet(*map_canvas_);
  if (RepaintBacksUpMap()) BackupMapView(*map_canvas_, false);
}

void MapArea::ApplyShowMap() {
  std::string bytes;
  const std::string path = MapJpegPath(Globals().display_scale);
  std::optional<FileStamp> stamp;  // taken before the read
  if (AppOptions().show_map) {
    stamp = CurrentFileStamp(path);
    auto read = ReadWholeFile(path, kMaxMapPictureFileBytes);
    // A picture far beyond the scale's size counts as missing.
    if (read && MapPictureSizeAccepted(ReadPictureSize(*read), Globals().display_scale)) bytes = std::move(*read);
  }
  if (map_canvas_->SetBackgroundPicture(bytes) && !bytes.empty() && stamp) {
    map_canvas_->SetBackgroundSource(path, *stamp);
  }
  if (AppOptions().auto_mark) DrawLineSet(*map_canvas_);
}

// ---- panning and layout --------------------------------------------------------------

void MapArea::OnMainMapLeftDown(int x, int y, int) {
  if (Globals().drawing_in_progress) return;
  map_drag_active_ = true;
  map_drag_anchor_ = QPoint(x, y);
  map_canvas_->setCursor(Qt::ClosedHandCursor);
}

void MapArea::OnMainMapLeftUp(int, int, int) {
  map_drag_active_ = false;
  map_canvas_->setCursor(Qt::CrossCursor);
  PlaceOverlayLabels();
}

void MapArea::UpdateMapView(int x, int y, int) {
  if (map_drag_active_) {
    MoveCanvas(map_canvas_->Left() + x - map_drag_anchor_.x(), map_canvas_->Top() + y - map_drag_anchor_.y());
  } else {
    PlaceOverlayLabels();
  }
  if (Globals().drawing_in_progress || map_drag_active_) return;
  const CanvasOffset clamped = ClampCanvas(View());
  MoveCanvas(clamped.left, clamped.top);
  const int cw = width(), ch = height(), w = map_canvas_->Width(), h = map_canvas_->Height();
  if (cw >= w && ch >= h) {
    minimap_->hide();
    LayoutMainWindow();
  }
  // A map smaller than the window: the window shrinks to it.
  if (w < cw || h < ch) {
    QWidget* top_level = window();
    const int new_width = w < cw ? top_level->width() + w - cw : top_level->width();
    const int new_height = h < ch ? top_level->height() + h - ch : top_level->height();
    top_level->resize(std::max(1, new_width), std::max(1, new_height));
    MoveCanvas(w < cw ? 0 : map_canvas_->Left(), h < ch ? 0 : map_canvas_->Top());
  }
  if (minimap_->isVisible()) {
    const MinimapRect r = MinimapViewRect(View());
    minimap_->ShowViewRect(r.left, r.top, r.right, r.bottom);
  }
  if (labels_.visible[0]) {
    position_label_->setText(
        QString::fromStdString(PositionReadout(x, y, map_canvas_->Width(), map_canvas_->Height())));
  }
}

void MapArea::LayoutMainWindow() {
  const QRect main = window()->frameGeometry();
  const QRect mini = minimap_->frameGeometry();
  minimap_->move(main.left() + main.width() - mini.width() - 20, main.top() + main.height() - mini.height() - 15);
  const ZoomControlBoxes boxes = PlaceZoomControls(height());
  zoom_in_button_->setGeometry(boxes.plus_x, boxes.y, ZoomControlBoxes::kButtonSize, ZoomControlBoxes::kButtonSize);
  zoom_caption_button_->setGeometry(boxes.caption_x, boxes.y, ZoomControlBoxes::kCaptionWidth,
                                    ZoomControlBoxes::kButtonSize);
  zoom_out_button_->setGeometry(boxes.minus_x, boxes.y, ZoomControlBoxes::kButtonSize, ZoomControlBoxes::kButtonSize);
  zoom_in_button_->raise();
  zoom_caption_button_->raise();
  zoom_out_button_->raise();
  PlaceOverlayLabels();
}

void MapArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutMainWindow();
}

bool MapArea::CanvasMouseEvent(QWidget* source, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  // A label sits on the area like the canvas: its points go through the area to the canvas.
  const QPoint widget_point = source == map_canvas_
                                  ? mouse->position().toPoint()
                                  : map_canvas_->mapFromParent(source->mapToParent(mouse->position().toPoint()));
  const QPoint p = map_canvas_->ToCanvas(widget_point);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    OnMainMapLeftDown(p.x(), p.y(), Keys(mouse));
  } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
    OnMainMapLeftUp(p.x(), p.y(), Keys(mouse));
  } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
    const QPoint global = mouse->globalPosition().toPoint();
    if (source == map_canvas_) {
      if (on_map_right_click) on_map_right_click(global);
    } else {
      for (int i = 0; i < 3; ++i) {
        if (source == overlay_labels_[static_cast<std::size_t>(i)] && on_label_right_click)
          on_label_right_click(i, global);
      }
    }
  } else if (type == QEvent::MouseMove) {
    UpdateMapView(p.x(), p.y(), Keys(mouse));
  } else {
    return false;
  }
  // Handled here, for the canvas as for a label: a move left to travel on would reach the main
  // window, whose own handler reads its pixels as minimap points and spoils the readout.
  return true;
}

bool MapArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == map_canvas_ ||
      std::find(overlay_labels_.begin(), overlay_labels_.end(), watched) != overlay_labels_.end()) {
    if (CanvasMouseEvent(static_cast<QWidget*>(watched), event)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MapArea::mouseMoveEvent(QMouseEvent* event) {
  // Moves over area the map does not cover (a window made larger than a small map): the readout
  // shows that point of the map's grid, and the move goes no further up to the main window.
  const QPoint p = event->position().toPoint() - QPoint(map_canvas_->Left(), map_canvas_->Top());
  UpdateMapView(p.x(), p.y(), Keys(event));
  event->accept();
}

void MapArea::SetCanvasPosition(int left, int top) {
  MoveCanvas(left, top);
  const CanvasOffset clamped = ClampCanvas(View());
  MoveCanvas(clamped.left, clamped.top);
  PlaceOverlayLabels();
}

// ---- minimap ------------------------------------------------------------------------------

void MapArea::CentreViewOnMinimap(int x, int y) {
  const CanvasOffset offset = CentreOnMinimap(x, y, View());
  MoveCanvas(offset.left, offset.top);
}

void MapArea::OnMinimapCanvasLeftDown(int x, int y, int keys) {
  if (map_drag_active_) return;
  if (!Globals().drawing_in_progress) {
    minimap_drag_active_ = true;
    CentreViewOnMinimap(x, y);
  }
  const int scale = Globals().applied_display_scale;
  UpdateMapView(MinimapToCanvas(x, scale), MinimapToCanvas(y, scale), keys);
  PlaceOverlayLabels();
}

void MapArea::OnMinimapCanvasMouseMove(int x, int y, int keys) {
  if (map_drag_active_) return;
  if (minimap_drag_active_ && !Globals().drawing_in_progress) CentreViewOnMinimap(x, y);
  const int scale = Globals().applied_display_scale;
  UpdateMapView(MinimapToCanvas(x, scale), MinimapToCanvas(y, scale), keys);
  PlaceOverlayLabels();
}

void MapArea::OnMinimapCanvasLeftUp(int, int, int) { minimap_drag_active_ = false; }

void MapArea::ShowMinimap() {
  // Activated first: a window manager raises the window it activates, and the minimap must end
  // above the main window.
  window()->activateWindow();
  RestoreMinimap(true);
  LayoutMainWindow();
}

void MapArea::RestoreMinimap(bool visible) {
  if (!visible) {
    minimap_->hide();
    return;
  }
  // Shown again it is mapped on top of everything: the window the user works in comes back above it.
  minimap_->show();
  RaiseAboveMainOnly(minimap_.get(), window());
}

void MapArea::RaiseMinimap() {
  if (minimap_->isVisible()) RaiseAboveMainOnly(minimap_.get(), window());
}

// ---- Form.tfm ----------------------------------------------------------------------------

void MapArea::LoadFormTheme() {
  const FormTheme theme = ReadFormThemeFile();
  if (theme.labels) {
    for (int i = 0; i < 3; ++i) {
      const LabelLook& look = (*theme.labels)[static_cast<std::size_t>(i)];
      SetOverlayLabelLook(i, look.colour, look.font_size);
    }
  }
  LayoutOverlayLabels();
  UpdateStormLabels(true);
  if (theme.menu_style) {
    Globals().menu_style = *theme.menu_style;
    ApplyMenuStyle(RegisteredMenuBar(MenuBarOwner::kMain), false);
  }
}

void MapArea::SaveFormTheme() const {
  std::array<LabelLook, 3> looks;
  for (int i = 0; i < 3; ++i) looks[static_cast<std::size_t>(i)] = OverlayLabelLook(i);
  WriteFormThemeFile(looks, Globals().menu_style);
}

}  // namespace vantorel
