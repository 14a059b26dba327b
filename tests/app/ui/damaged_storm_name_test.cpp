// A b-deck whose storm name is 20 MB long: the program keeps and shows only what a restart
// reads back from "Settings.ini" (10239 bytes), the settings file stays small, and drawing
// it takes a few times the file's size, not the gigabyte the whole name laid out in the
// storm label took.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "app/ui/drawing_wiring.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/map_surface.h"
#include "mapview/ui/map_area.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

long PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

class DamagedStormNameTest : public TempProgramFolderTest {};

TEST_F(DamagedStormNameTest, OnlyWhatARestartReadsBackIsKeptShownAndSaved) {
  GdipSessionStartup();
  ScriptedServices services;
  SetServices(&services);
  SetFixPauseMilliseconds(0);
  std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", Path("color.dll"));
  for (const char* folder : {"Data/bdeck", "Data/radii", "Data/forecast", "nasa"}) MakeDirectoryPath(Path(folder));
  QImage map(1800, 900, QImage::Format_RGB32);
  map.fill(QColor(20, 60, 120));
  ASSERT_TRUE(map.save(QString::fromStdString(Path("nasa/nasa_1.jpg"))));
  QWidget window;
  auto area = std::make_unique<MapArea>(&window);
  area->resize(800, 600);
  Globals().display_scale = 1;
  ASSERT_TRUE(area->ApplyZoom());
  InstallDrawingWiring(
      *area, window, [](bool) {}, nullptr);
  window.resize(900, 700);
  window.show();  // the storm label is laid out as the user sees it
  QApplication::processEvents();

  const std::size_t name_bytes = std::size_t{20} << 20;
  std::string deck;
  for (const char* time : {"2014072800", "2014072806"}) {
    deck += std::string("WP, 11, ") + time +
            ",   , BEST,   0, 119N, 1503E,  45, 1004, TS,   0,    ,    0,    0,    0," +
            "    0, 1008,  180,  50,   0,   0,   W,   0,    ,   0,   0, " + std::string(name_bytes, 'N') + ", S,\n";
  }
  Put("big.dat", deck);
  const long before = PeakResidentMb();
  Globals().open_file_queue = {Path("big.dat")};
  DrawQueuedFiles();
  QApplication::processEvents();
  SaveMainSettings(CanvasPosition{});
  [[maybe_unused]] const long grown = PeakResidentMb() - before;  // not judged under AddressSanitizer

  EXPECT_EQ(Globals().current_storm_name, std::string(kIniValueCap, 'N'));
  EXPECT_LT(area->透明标签2->text().size(), 11000);
  EXPECT_EQ(ReadSetting("TempMemory", "StormName", ""), Globals().current_storm_name);
  EXPECT_LT(std::filesystem::file_size(Path("Settings.ini")), 64u * 1024u);
#if !defined(__SANITIZE_ADDRESS__)
  // The file is 40 MB; its conversion and drawing stay within a few times that.
  EXPECT_LT(grown, 6 * static_cast<long>(deck.size() >> 20)) << grown << " MB";
#endif
  area.reset();
  ReleaseMapDrawingObjects();
  SetFixPauseMilliseconds(20);
  SetServices(nullptr);
}

}  // namespace
}  // namespace vantorel
