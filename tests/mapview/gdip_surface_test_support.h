#pragma once
// What the tests of the anti-aliased map surface share: a fresh program folder, a drawing
// library session, a headless map view and scripted services, all undone afterwards with
// MapImage and its graphics.
#include <cstdint>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/canvas.h"
#include "mapview/draw/map_surface.h"
#include "mapview/recording_map_view_host.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {

// The canvas's pixels row by row, without the rows' padding.
inline std::vector<std::uint32_t> CanvasPixelCopy(Canvas& canvas) {
  const CanvasPixels p = canvas.Pixels();
  std::vector<std::uint32_t> out;
  for (int y = 0; y < p.height; ++y) out.insert(out.end(), p.data + y * p.stride, p.data + y * p.stride + p.width);
  return out;
}

class GdipSurfaceTest : public TempProgramFolderTest {
 protected:
  GdipSurfaceTest(int map_width, int map_height, int client_width, int client_height)
      : host_(map_width, map_height, client_width, client_height) {}
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    GdipSessionStartup();
    SetMapViewHost(&host_);
    SetServices(&services_);
  }
  void TearDown() override {
    SetServices(nullptr);
    SetMapViewHost(nullptr);
    ReleaseMapDrawingObjects();
    TempProgramFolderTest::TearDown();
  }

  RecordingMapViewHost host_;
  ScriptedServices services_;
};

}  // namespace vantorel
