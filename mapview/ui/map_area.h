#pragma once
// The main window's map area: the map canvas, the three overlay labels (position, storm, ACE),
// the zoom controls (zoom in, scale caption, zoom out) and the minimap window beside it. The main
// window embeds it as its central widget; it is the installed MapViewHost while it lives.
// Handlers call the routines below; the arithmetic lives in the core (map_panning,
// overlay_labels, readout, map_picture, form_theme).
#include <QLabel>
#include <QPoint>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>

#include "mapview/form_theme.h"
#include "mapview/map_panning.h"
#include "mapview/map_view_host.h"
#include "mapview/overlay_labels.h"

namespace vantorel {

class QtCanvas;
class MinimapWindow;

class MapArea : public QWidget, public MapViewHost {
  Q_OBJECT

 public:
  explicit MapArea(QWidget* parent = nullptr);
  ~MapArea() override;

  // ---- MapViewHost ----
  Canvas& MapCanvas() override;
  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  void SetOverlayLabelsVisible(bool position, bool storm, bool ace) override;
  void PlaceOverlayLabels() override;
  void UpdateStormLabels(bool keep_when_no_id) override;
  std::string StormLabelText() const override;
  std::string AceLabelText() const override;
  void LayoutMainWindow() override;
  void UpdateMapView(int x, int y, int keys) override;

  // ---- scale and map picture ----
  // Applies Globals().display_scale: true when its picture was found and applied.
  bool ApplyZoom();
  void RepaintBaseMap();
  void ApplyShowMap();

  // ---- labels ----
  void LayoutOverlayLabels();
  LabelLook OverlayLabelLook(int index) const;  // index 0..2
  void SetOverlayLabelLook(int index, std::int32_t colour, std::int64_t font_size);
  const OverlayLabelState& OverlayLabels() const { return labels_; }

  // ---- dragging and the minimap ----
  void OnMainMapLeftDown(int x, int y, int keys);
  void OnMainMapLeftUp(int x, int y, int keys);
  bool MapDragActive() const { return map_drag_active_; }
  void CentreViewOnMinimap(int x, int y);
  void OnMinimapCanvasLeftDown(int x, int y, int keys);
  void OnMinimapCanvasMouseMove(int x, int y, int keys);
  void OnMinimapCanvasLeftUp(int x, int y, int keys);
  bool MinimapDragActive() const { return minimap_drag_active_; }
  // "&M.显示地形缩略图（F2）": shows the minimap at the window's corner.
  void ShowMinimap();
  // Shows or hides the minimap as a modal window or cycle found it; shown, it goes above the
  // main window only, beneath any secondary window still open. The focus stays where it is.
  void RestoreMinimap(bool visible);
  // Raises a shown minimap over the main window only (after the main window itself came up).
  void RaiseMinimap();
  // Moves the map canvas (the restored view), kept within the map.
  void SetCanvasPosition(int left, int top);

  // What the main window does with clicks the area does not handle itself. Unset: nothing.
  std::function<void(const QPoint& global)> on_map_right_click;               // right button released on the map
  std::function<void(int label, const QPoint& global)> on_label_right_click;  // on an overlay label (0..2)
  std::function<void(int step)> on_zoom_step;                                 // zoom in (+1) / zoom out (-1)
  std::function<void()> on_zoom_text_clicked;                                 // the scale caption

  // ---- Form.tfm ----
  void LoadFormTheme();
  void SaveFormTheme() const;

  QtCanvas* MapCanvasWidget() const { return map_canvas_; }
  QLabel* OverlayLabel(std::size_t index) const { return overlay_labels_[index]; }  // index 0..2
  QLabel* PositionLabel() const { return overlay_labels_[0]; }
  QLabel* StormNameLabel() const { return overlay_labels_[1]; }
  QLabel* AceLabel() const { return overlay_labels_[2]; }
  QToolButton* ZoomInButton() const { return zoom_in_button_; }
  QRadioButton* ZoomCaptionButton() const { return zoom_caption_button_; }
  QToolButton* ZoomOutButton() const { return zoom_out_button_; }
  MinimapWindow* Minimap() const { return minimap_.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  MapViewGeometry View() const;
  void MoveCanvas(int left, int top);
  void SyncLabelWidgets();
  void ApplyLabelLook(int index);
  bool PaintPictureIntoCanvas(std::string_view bytes);
  bool CanvasMouseEvent(QWidget* source, QEvent* event);

  QtCanvas* map_canvas_ = nullptr;
  // The position readout, the storm's id and name, the ACE.
  std::array<QLabel*, 3> overlay_labels_{};
  QLabel*& position_label_ = overlay_labels_[0];
  QLabel*& storm_name_label_ = overlay_labels_[1];
  QLabel*& ace_label_ = overlay_labels_[2];
  QToolButton* zoom_in_button_ = nullptr;
  QRadioButton* zoom_caption_button_ = nullptr;  // "显示比例：30 %"; a click opens the scale settings
  QToolButton* zoom_out_button_ = nullptr;
  OverlayLabelState labels_;
  bool map_drag_active_ = false;
  QPoint map_drag_anchor_;
  bool minimap_drag_active_ = false;
  std::unique_ptr<MinimapWindow> minimap_;
};

}  // namespace vantorel
