#include "windows/draw/image_captures.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "mapview/canvas.h"
#include "mapview/draw/map_surface.h"
#include "mapview/map_view_host.h"
#include "mapview/recording_canvas.h"
#include "platform/dialog_filter.h"
#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "windows/capture_geometry.h"

namespace vantorel {
namespace {

StagingCanvasFactory& Factory() {
  static StagingCanvasFactory factory;
  return factory;
}

// Texts of one capture: dialog title and the three failure boxes.
struct CaptureTexts {
  std::string_view prefix;         // "main.catch_all", "main.catch_track", "main.catch_point"
  std::string_view default_title;  // also the caption of its boxes
};
constexpr CaptureTexts kWholeMap{"main.catch_all", "截取全部地图数据"};
constexpr CaptureTexts kTrackArea{"main.catch_track", "截取当前气旋的路径"};
constexpr CaptureTexts kLatestPosition{"main.catch_point", "截取当前气旋的定位"};
constexpr CaptureTexts kCustomArea{"catch.custom_catch", "自定义图片截取"};

enum class Failure { kPicture, kSave, kFormat };

void ShowFailure(const CaptureTexts& texts, Failure failure) {
  const std::string key = std::string(texts.prefix) + (failure == Failure::kPicture ? "_failed"
                                                       : failure == Failure::kSave  ? "_save_failed"
                                                                                    : "_format_failed");
  const std::string_view text = failure == Failure::kPicture ? "截取地图失败！"
                                : failure == Failure::kSave  ? "数据写入文件失败！"
                                                             : "图片格式转换失败！";
  MessageRequest box;
  box.text = Translate(key, text);
  box.caption = Translate(key + ".title", texts.default_title);
  box.buttons = MsgButtons::Ok;
  box.icon = MsgIcon::Error;
  Svc().MessageBox(box);
}

// Batch mode 1 saves each file's picture beside it without asking; every other run, the
// one-map batch of mode 2 included, asks through the save dialog.
bool SavesWithoutDialog() { return Globals().batch_mode == BatchMode::kSaveEach; }

// The output path: the drawn file's path + ".png" in batch mode 1, else the save dialog's
// choice (nullopt when cancelled; last_export_folder follows the choice).
std::optional<std::string> ChooseOutput(const CaptureTexts& texts) {
  AppGlobals& g = Globals();
  if (SavesWithoutDialog()) return g.drawing_file + ".png";
  FileDialogRequest request;
  request.title = Translate(std::string(texts.prefix) + ".title", texts.default_title);
  request.folder = g.last_export_folder;
  request.filter = DialogFilterFromPairs(Translate("main.unit.catch_track.filter", "PNG图片（24位）|*.png|"));
  std::optional<std::string> chosen = Svc().SaveFileDialog(request);
  if (!chosen || chosen->empty()) return std::nullopt;
  AddPngExtensionIfNone(*chosen);
  // A bare name keeps the folder the dialog started in.
  g.last_export_folder = FolderOfPath(*chosen, g.last_export_folder);
  return chosen;
}

// Writes the pixels as a 24-bit PNG; true on success, the capture's box otherwise.
bool WriteCapture(const CaptureTexts& texts, const std::string& path, const PngPixels& pixels) {
  if (pixels.data == nullptr || pixels.width <= 0 || pixels.height <= 0) {
    ShowFailure(texts, Failure::kPicture);
    return false;
  }
  if (SavesWithoutDialog() && Globals().drawing_file.empty()) {
    ShowFailure(texts, Failure::kSave);
    return false;
  }
  switch (WritePngFile(path, pixels, PngLayout::kRgb24, kPngDefaultCompression)) {
    case PngWriteResult::kOk:
      return true;
    case PngWriteResult::kEncodeFailed:
      ShowFailure(texts, Failure::kFormat);
      return false;
    case PngWriteResult::kWriteFailed:
      break;
  }
  ShowFailure(texts, Failure::kSave);
  return false;
}

PngPixels AsPng(const CanvasPixelsView& p) { return {p.data, p.stride, p.width, p.height}; }

// Plain copy of the pieces from the map canvas, row by row (they are clipped already).
void CopyPiecesFromCanvas(Canvas& map, Canvas& staging, const std::vector<CapturePiece>& pieces) {
  const CanvasPixelsView from = map.ReadPixels();
  const CanvasPixels to = staging.Pixels();
  if (from.data == nullptr || to.data == nullptr) return;
  for (const CapturePiece& piece : pieces) {
    // Check again against the real buffers: nothing outside either is ever touched.
    const CapturePiece p = ClipCapturePiece(piece, from.width, from.height, to.width, to.height);
    for (int row = 0; row < p.height; ++row) {
      std::memcpy(to.data + static_cast<std::ptrdiff_t>(p.target_y + row) * to.stride + p.target_x,
                  from.data + static_cast<std::ptrdiff_t>(p.source_y + row) * from.stride + p.source_x,
                  static_cast<std::size_t>(p.width) * sizeof(std::uint32_t));
    }
  }
  staging.PixelsChanged();
}

// The same pieces drawn from the anti-aliased bitmap onto a bitmap of the staging picture,
// whose pixels then go back to the staging canvas. An empty bitmap (the user went on without
// map data) leaves the background: that blank picture is the capture. False when any step
// failed; the staging canvas then holds no half-made picture worth saving.
bool DrawPiecesFromBitmap(Canvas& staging, const std::vector<CapturePiece>& pieces) {
  const CanvasPixels to = staging.Pixels();
  if (to.data == nullptr) return false;
  if (MapImage.IsEmpty()) return true;
  const int map_width = MapImage.GetWidth(), map_height = MapImage.GetHeight();
  if (map_width < 1 || map_height < 1) return false;
  const int stride_bytes = to.stride * static_cast<int>(sizeof(std::uint32_t));
  GdipImage image;
  if (!image.CreateFromPixels(to.data, stride_bytes, to.width, to.height)) return false;
  bool ok = true;
  {
    GdipGraphics graphics;
    ok = graphics.FromImage(image);
    for (const CapturePiece& piece : pieces) {
      if (!ok) break;
      const CapturePiece p = ClipCapturePiece(piece, map_width, map_height, to.width, to.height);
      if (p.width <= 0 || p.height <= 0) continue;
      ok = graphics.DrawImagePointRectI(MapImage, p.target_x, p.target_y, p.source_x, p.source_y, p.width, p.height);
    }
    if (!graphics.IsEmpty()) graphics.Delete();
  }
  ok = ok && image.ReadPixels(to.data, stride_bytes, to.width, to.height);
  image.Dispose();
  staging.PixelsChanged();
  return ok;
}

// A staging canvas of the plan's size holding its pieces, copied from the map canvas or drawn
// from the anti-aliased bitmap. When a step of the drawing fails, the capture's failure box
// shows, the staging canvas is emptied and nothing comes back: nothing is to be saved.
std::unique_ptr<Canvas> StagePieces(Canvas& map, const CapturePlan& plan, const CaptureTexts& texts) {
  std::unique_ptr<Canvas> staging = MakeStagingCanvas();
  staging->Move(0, 0);
  staging->Resize(plan.width, plan.height);
  staging->Clear();
  if (!AppOptions().capture_from_gdip) {
    CopyPiecesFromCanvas(map, *staging, plan.pieces);
  } else if (!DrawPiecesFromBitmap(*staging, plan.pieces)) {
    ShowFailure(texts, Failure::kPicture);
    staging->Resize(0, 0);
    return nullptr;
  }
  return staging;
}

enum class AreaKind { kTrack, kPosition };

void CaptureArea(AreaKind kind) {
  const CaptureTexts& texts = kind == AreaKind::kTrack ? kTrackArea : kLatestPosition;
  MapViewHost* host = CurrentMapView();
  if (host == nullptr) return;
  const CaptureSettings settings = ReadCaptureSettings();
  Canvas& map = host->MapCanvas();
  const AppGlobals& g = Globals();
  const std::optional<CapturePlan> plan =
      kind == AreaKind::kTrack ? PlanTrackArea(g.track_extent, map.Width(), map.Height(), settings)
                               : PlanLatestPosition(g.last_fix_position, map.Width(), map.Height(), settings);
  if (!plan) return;  // nothing drawn: nothing to say
  if (!EnsureGdipMapData()) return;
  if (!StagingSizeAllowed(plan->width, plan->height)) {
    ShowFailure(texts, Failure::kPicture);
    return;
  }

  std::unique_ptr<Canvas> staging = StagePieces(map, *plan, texts);
  if (!staging) return;
  const bool with_text = kind == AreaKind::kTrack ? settings.draw_text_a : settings.draw_text_b;
  if (with_text) {
    const std::string& text = kind == AreaKind::kTrack ? settings.text_a : settings.text_b;
    staging->SetTextPosition(0, 0);
    for (const std::string& line : ExpandCaptureTemplate(text, host->StormLabelText(), host->AceLabelText())) {
      staging->WriteLine(line);
    }
  }

  if (const std::optional<std::string> path = ChooseOutput(texts)) {
    const bool batch = SavesWithoutDialog();
    if (WriteCapture(texts, *path, AsPng(staging->ReadPixels())) && (!batch || kind == AreaKind::kPosition)) {
      Svc().Beep();
    }
  }
  staging->Resize(0, 0);
}

}  // namespace

void SetStagingCanvasFactory(StagingCanvasFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<Canvas> MakeStagingCanvas() {
  std::unique_ptr<Canvas> canvas;
  if (Factory()) canvas = Factory()();
  if (!canvas) {
    auto memory = std::make_unique<RecordingCanvas>();
    memory->set_record_pixels(false);
    canvas = std::move(memory);
  }
  canvas->SetVisible(false);
  canvas->SetBackColour(Rgb(0, 0, 128));
  canvas->SetTextColour(Rgb(0, 255, 255));
  canvas->SetFontName("Microsoft YaHei UI");
  canvas->SetFontSize(kStagingFontPoints);
  return canvas;
}

MapBitmapAccess MapImageAccess() {
  return {[] { return MapImage.GetWidth(); }, [](const std::string& path) { return MapImage.LoadFromFile(path); }};
}

bool EnsureGdipMapData() { return EnsureGdipMapData(MapImageAccess()); }

bool EnsureGdipMapData(const MapBitmapAccess& bitmap) {
  if (!AppOptions().capture_from_gdip) return true;
  if (bitmap.width && bitmap.width() >= 1) return true;
  MessageRequest question;
  question.text = Translate("main.no_cache_loaded",
                            "您选择了“从GDI+截取”选项，但是当前GDI+并未装载地图数据。\n"
                            "是否从缓存文件读入地图数据？该操作不会刷新界面。\n"
                            "如需截取当前显示的地图数据，请先取消选中“从GDI+截取”选项。\n"
                            "注意：此操作可能导致保存路径图时发生偏移。");
  question.caption = Translate("main.no_cache_loaded.title", "数据未装载");
  question.buttons = MsgButtons::YesNoCancel;
  question.icon = MsgIcon::Question;
  const MsgResult answer = Svc().MessageBox(question);
  if (answer == MsgResult::No) return true;
  if (answer != MsgResult::Yes) return false;
  const std::string cache = MapPngPath();
  WaitForMapPng();  // a save under way is what the file is about to hold
  MessageRequest warning;
  warning.buttons = MsgButtons::Ok;
  warning.icon = MsgIcon::Warning;
  if (FileExists(cache)) {
    if (bitmap.load_file && bitmap.load_file(cache)) return true;
    warning.text = Translate("main.cache_load_failed", "装载缓存文件时出现异常。");
    warning.caption = Translate("main.cache_load_failed.title", "数据未装载");
  } else {
    warning.text = Translate("main.no_cache_file", "无缓存地图数据文件。");
    warning.caption = Translate("main.no_cache_file.title", "数据未装载");
  }
  Svc().MessageBox(warning);
  return false;
}

void CaptureWholeMap() {
  MapViewHost* host = CurrentMapView();
  if (host == nullptr) return;
  if (!EnsureGdipMapData()) return;
  const std::optional<std::string> path = ChooseOutput(kWholeMap);
  if (!path) return;
  bool written = false;
  if (AppOptions().capture_from_gdip) {
    // The bitmap's own pixels straight to the writer, where they are: one encoding, no copy.
    const std::shared_ptr<const MapPixels> bitmap = MapImagePixels();
    PngPixels pixels;
    if (bitmap) pixels = {bitmap->Data(), bitmap->Stride(), bitmap->Width(), bitmap->Height()};
    written = WriteCapture(kWholeMap, *path, pixels);
  } else {
    written = WriteCapture(kWholeMap, *path, AsPng(host->MapCanvas().ReadPixels()));
  }
  if (written) Svc().Beep();
}

void CaptureTrackArea() { CaptureArea(AreaKind::kTrack); }

bool CaptureCustomArea(const CapturePlan& plan) {
  MapViewHost* host = CurrentMapView();
  if (host == nullptr) return false;
  if (!EnsureGdipMapData()) return false;
  // Wider than the staging canvas takes (a whole map at the largest scales): a failed capture.
  if (!StagingSizeAllowed(plan.width, plan.height)) {
    ShowFailure(kCustomArea, Failure::kPicture);
    return false;
  }
  std::unique_ptr<Canvas> staging = StagePieces(host->MapCanvas(), plan, kCustomArea);
  if (!staging) return false;  // the boxes keep their values
  bool saved = false;
  if (const std::optional<std::string> path = ChooseOutput(kCustomArea)) {
    saved = WriteCapture(kCustomArea, *path, AsPng(staging->ReadPixels()));
    if (saved) {
      ShowMessage(Translate("catch.custom_catch_completed", "图片保存完成！"),
                  Translate("catch.custom_catch_completed.title", "自定义图片截取"), MsgButtons::Ok,
                  MsgIcon::Information);
    }
  }
  staging->Resize(0, 0);
  return saved;
}
void CaptureLatestPosition() { CaptureArea(AreaKind::kPosition); }

void AddPngExtensionIfNone(std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".png";
}

}  // namespace vantorel
