// The drawers read the program's own track, forecast and radii files and the user's
// "Line.set"; all of them may be damaged. Any bytes must draw without undefined behaviour
// through a recording canvas and layer. The first byte picks the reader, the look and the
// mark options; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "mapview/ace_grid.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/best_track_surface.h"
#include "mapview/draw/forecast_drawer.h"
#include "mapview/draw/line_set.h"
#include "mapview/draw/radii_drawer.h"
#include "mapview/recording_map_view_host.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"

namespace vantorel {
namespace {

// Counts what it is asked to draw; nothing is kept.
class NullTrackLayer : public TrackAntiAliasedLayer {
 public:
  void Prepare(Canvas&, bool, bool) override {}
  void SetPen(std::uint32_t, float, int, bool) override {}
  void SetPenBrushFill(std::uint32_t) override {}
  void ReleasePen() override {}
  void SetBrush(std::uint32_t) override {}
  void MakeMarkPen(std::uint32_t, float) override {}
  void ReleaseMarkPen() override {}
  void Line(float, float, float, float, bool) override { ++calls; }
  void EllipseOutline(float, float, float, float) override { ++calls; }
  void FillEllipse(float, float, float, float) override { ++calls; }
  void FillRectangle(float, float, float, float) override { ++calls; }
  void FillPolygon(std::span<const CanvasPointF>) override { ++calls; }
  void Text(std::string_view, std::uint32_t, const std::string&, float, float, float) override { ++calls; }
  bool SaveMap(std::string*) override { return true; }
  long calls = 0;
};

class NullLayer : public AntiAliasedLayer {
 public:
  void Prepare(bool, bool) override {}
  void DrawLine(std::uint32_t, float, bool, float, float, float, float) override {}
  void DrawArc(std::uint32_t, float, float, float, float, float, float) override {}
  void DrawString(std::uint32_t, std::string_view, float, float, float, std::string_view) override {}
  bool SaveAndPaintBack(Canvas&, bool, std::string*) override { return true; }
};

const std::string& Folder() {
  static const std::string folder = [] {
    SetIniFlushToDisk(false);
    const std::string f = PrivateTempFolder() + "/fuzz_drawers";
    MakeDirectoryPath(f);
    // The test colour plug-in: the colour encodes wind and type.
    WriteFileAtomic(f + "/color.dll", ReadWholeFile(VANTOREL_FUZZ_COLOR_PLUGIN).value_or(std::string()));
    SetProgramFolder(f);
    SetFixPauseMilliseconds(0);
    return f;
  }();
  return folder;
}

}  // namespace
}  // namespace vantorel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantorel;
  if (size == 0) return 0;
  const std::string& folder = Folder();
  static ScriptedServices services;
  ScopedServices scope(&services);
  ResetGlobals();
  ResetOptions();
  GlobalAceGrid() = AceGrid::ForBlockSize(5);
  Globals().ace_block_size = 5;
  for (int i = 0; i < 7; ++i) Globals().mark_colours[static_cast<std::size_t>(i)] = 0x000010u * (i + 1);

  const std::uint8_t pick = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  AppOptions().view_mode = static_cast<ViewMode>((pick >> 2) % 3);
  AppOptions().intensity_mark = static_cast<IntensityMark>((pick >> 4) % 3);
  AppOptions().track_follow = TrackFollow::kNever;
  // A small map keeps every recorded command short; odd scales are covered by the odd width.
  RecordingMapViewHost host(1801, 900, 1000, 600);
  switch (pick & 3) {
    case 0: {
      const std::string path = folder + "/T2.tcl";
      if (!WriteFileAtomic(path, text)) std::abort();
      NullTrackLayer layer;
      DrawBestTrack(host, layer, path, 0);
      if (AppOptions().view_mode == ViewMode::kWikiProject) DrawBestTrack(host, layer, path, 1);
      break;
    }
    case 1: {
      NullLayer layer;
      DrawForecastText(
          host.MapCanvas(), text,
          ForecastLook{(pick & 0x40) != 0, (pick & 0x80) != 0, static_cast<ForecastMark>((pick >> 2) % 4), true},
          (pick & 0x20) ? &layer : nullptr);
      break;
    }
    case 2: {
      NullLayer layer;
      DrawWindRadiiText(host.MapCanvas(), text, (pick & 0x20) ? &layer : nullptr);
      break;
    }
    default:
      DrawLineSetText(host.MapCanvas(), text);
      break;
  }
  return 0;
}
