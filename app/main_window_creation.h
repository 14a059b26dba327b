#pragma once
// The main window's creation handler as one ordered routine: the runtime-error alert, the first-run
// welcome and optional import, the settings into the options and globals, the drawing session, the
// map, the restored view, the fault-notice decision and the run marker, the start window closed and
// the command-line batch. The window hands in its own steps, so the order runs (and is tested)
// without every window existing. Unset steps are skipped.
#include <functional>
#include <string>

#include "state/settings.h"

namespace vantorel {

struct CreationSteps {
  std::function<void()> register_runtime_error;         // OnRuntimeError as the handler
  std::function<void(const std::string&)> status_line;  // a line on the start window while it exists
  std::function<bool()> restart_program;                // starts our own executable, not waiting
  std::function<void(int code)> end_program;            // ends at once; nothing else of creation runs
  std::function<void()> register_drop_target;           // files dropped on the window are opened
  std::function<void()> gdip_startup;                   // GdipSessionStartup
  std::function<void()> show_options;                   // the menu's check marks show AppOptions()
  std::function<void()> load_form_theme;
  std::function<void()> load_minimap;  // MinimapWindow, owned by the main window
  std::function<bool()> apply_zoom;  // whether the map of the scale shows
  std::function<void()> show_minimap;  // MapArea::ShowMinimap
  std::function<void()> draw_line_set;
  std::function<void(const CanvasPosition&)> restore_canvas;  // the map canvas's position and pen width 2
  std::function<void()> capture_menu_style;
  std::function<void()> show_fault_notice;  // FaultNoticeWindow, owned by the main window
  std::function<void()> process_events;     // a 1 ms wait that keeps handling messages
  std::function<void()> close_start_window;
  std::function<void()> run_batch;  // the command-line batch
};

enum class CreationOutcome {
  kRunning,         // the main window goes on
  kEndedAtWelcome,  // the welcome was not accepted: nothing was written
  kRestarting,      // the suggested settings were imported and the program started again
};

// The welcome text with the version and the maker's contact address filled in.
std::string WelcomeText(const std::string& version, const std::string& contact);

// OnMainWindowCreated's steps in their order. `version` and `contact` fill the welcome text.
CreationOutcome RunMainWindowCreation(const CreationSteps& steps, const std::string& version,
                                      const std::string& contact);

}  // namespace vantorel
