#pragma once
// Files given on the command line: the choice the command-line window makes and
// the batch run the main window's creation ends with. The windows hand in their own steps, so
// the run goes (and is tested) without them.
#include <cstddef>
#include <functional>
#include <string>

#include "state/options.h"

namespace vantorel {

// The mode radio chosen (1..3; anything else counts as none) and whether the track-area kind is
// chosen.
struct BatchChoice {
  BatchMode mode = BatchMode::kNone;
  BatchImageKind kind = BatchImageKind::kTrackArea;
};
BatchChoice BatchChoiceFor(int mode_radio, bool track_area_kind);

// The command-line window's count line, with the number of queued paths.
std::string CommandLineCountText(std::size_t files);

// What the batch run needs of the main window. Unset steps do nothing.
struct BatchRunSteps {
  std::function<void()> show_main_window;
  std::function<void()> process_events;  // a 1 ms wait that keeps handling messages
  std::function<void()> draw_queued_files;
  std::function<void()> close_main_window;  // its destroy handler saves the settings and ends
};

enum class BatchRunOutcome {
  kNoBatch,   // mode 0: nothing was done, the queue is as it was
  kContinue,  // the run is over and the program goes on
  kEnding,    // the main window was closed: the program ends with its settings saved
};

// The batch run: the main window shown, the queue drawn (saving as the mode says), the attention
// signal on during the report, the mode back to 0 (the kind stays). In modes 1 and 2 any answer
// but Yes closes the main window. An exit asked for during the drawing goes ahead without a report.
BatchRunOutcome RunCommandLineBatch(const BatchRunSteps& steps);

}  // namespace vantorel
