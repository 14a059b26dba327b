#include "app/ui/program_main.h"

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "app/startup.h"
#include "app/ui/runtime_error_alert.h"
#include "app/ui/start_window.h"
#include "app/ui/termination_signals.h"
#include "gdiplus/font_config_load.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/ui/start_map_picture.h"
#include "platform/file_io.h"
#include "platform/font_setup.h"
#include "platform/program_folder.h"
#include "platform/temp_leftovers.h"
#include "platform/ui/image_reader_load.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/qt_translations.h"
#include "state/options.h"
#include "state/settings.h"

namespace vantorel {

namespace {
QtServices* g_services = nullptr;

void FreeGlobalsAtExit() { FreeGlobals(); }

void ReleaseGlobalDrawingObjects() {
  // Once the session has stopped, its shutdown has already released what they held.
  if (GdiplusToken == 0 || GdipSessionStopped()) return;
  ReleaseMapDrawingObjects();
  ReleaseChartDrawingObjects();
}
}  // namespace

QtServices* ProgramQtServices() { return g_services; }

int ProgramMain(int argc, char** argv) {
  // Every argument is a file path; the toolkit gets none of them, so it can neither strip
  // "-style" or "-platform" from the list nor act on them.
  SetCommandLinePaths(CommandLinePathsFrom(argc, argv));
  UseProgramFontConfig();
  BeginFontConfigLoad();
  char program_name[] = "Vantorel";
  char* toolkit_argv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : program_name, nullptr};
  int toolkit_argc = 1;
  QApplication app(toolkit_argc, toolkit_argv);
  // Qt takes LC_NUMERIC from the desktop; our number texts are always C-locale.
  std::setlocale(LC_NUMERIC, "C");
  // Standard buttons and dialogs in the desktop's language, beside our own language texts.
  InstallQtTranslations();
  // Before the splash's first text, the first use of fontconfig.
  FinishFontConfigLoad();

  QtServices services;
  SetServices(&services);
  g_services = &services;
  InstallPlainRuntimeErrorHandler();
  // What killed or crashed runs of this user left behind, other running instances' excepted.
  RemoveLeftoverTemporaries(ProgramFolder());
  // Folders outside the program folder this run writes to are noted, for the start after a kill.
  KeepWriteRecordIn(ProgramFolder());
  InstallTerminationSignals(&app);

  SetDrawingObjectsRelease(&ReleaseGlobalDrawingObjects);
  InitGlobals();
  // A normal end releases the globals; the end after a runtime error skips this on purpose.
  std::atexit(FreeGlobalsAtExit);

  auto* start = new StartWindow();
  start->setAttribute(Qt::WA_DeleteOnClose);
  start->show();
  // The splash fades in for 400 ms; meanwhile workers decode the map the main window shows
  // first and load the drawing library, whose session the main window starts first thing.
  // Not on a first run, whose welcome may end or restart the program instead.
  if (FileExists(SettingsPath())) {
    const MapStartSettings map = ReadMapStartSettings();
    if (map.show_map) {
      BeginStartMapPicture({map.display_scale, map.terrain_drawing_mode, map.auto_mark});
    }
    BeginGdiplusLibraryLoad();
  }
  BeginImageReaderLoad();
  QApplication::exec();
  FinishImageReaderLoad();
  RemoveQtTranslations();
  // A clean end: every write is finished, so no start needs to know where they went.
  RemoveOwnWriteRecord();

  g_services = nullptr;
  SetServices(nullptr);
  return 0;
}

}  // namespace vantorel
