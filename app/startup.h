#pragma once
// Start-up steps that need no window: the program version, the splash fade, the command-line
// paths, the required-file check and its decisions, and the globals' life.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// ---- Program version ------------------------------------------------------------------

// Four dotted numbers made from a version text: missing parts read 0, a part that is not a
// number reads 0, parts beyond the fourth are dropped ("1.2" -> "1.2.0.0").
std::string FourPartVersion(std::string_view text);

// The version this executable was built as (the build's project version), four dotted numbers.
std::string BuiltProgramVersion();

// ---- Splash fade ----------------------------------------------------------------------

inline constexpr int kSplashFadeIntervalMs = 100;
inline constexpr int kSplashFadeStep = 68;
inline constexpr int kSplashFinalOpacity = 237;  // not 255: the splash stays slightly translucent

struct SplashFadeTick {
  int splash_alpha = 0;   // after the tick
  int opacity = 0;        // window opacity to set, 0..255
  bool finished = false;  // the last tick: stop the timer and check the files
};

// One tick of the fade: 68, 136, 204, then 237 with `finished` (SplashAlpha then holds 272).
SplashFadeTick NextSplashFadeTick(int splash_alpha);

// ---- Command-line paths -----------------------------------------------------------------

// Every argument after the program's own name is one path; there are no options, so "-style"
// or "--help" are file names too.
std::vector<std::string> CommandLinePathsFrom(int argc, const char* const* argv);

// The paths taken at entry, before the window toolkit sees the arguments.
void SetCommandLinePaths(std::vector<std::string> paths);
const std::vector<std::string>& CommandLinePaths();

// ---- Required files ---------------------------------------------------------------------

struct RequiredFile {
  std::string relative_path;  // below the program folder, joined with "/"
  std::string display_name;   // as the list shows it
  std::string key;            // text key of the description
  std::string default_description;
  bool important = false;
  bool toolkit_library = false;  // the window toolkit's own library: checked as loaded, not as a file
};

// The six files in their order. `toolkit_library_name` is the file name of the window toolkit's
// widgets library (row 2).
std::vector<RequiredFile> RequiredFiles(const std::string& toolkit_library_name);

struct FileCheckResult {
  std::vector<std::string> items;  // one line per missing file, in table order
  bool important_missing = false;  // a file of rows 1 to 3 is missing
};

// Lists the missing files. `present` says whether a file is there. The mark and the
// descriptions come from Translate. Sets the sticky ImportantFileMissing when needed.
FileCheckResult CheckRequiredFiles(const std::vector<RequiredFile>& files,
                                   const std::function<bool(const RequiredFile&)>& present);

// The count line for the window's label: "lost.total" with the number of items.
std::string MissingFilesCountText(std::size_t count);

// ImportantFileMissing: false at program start; only the check sets it, nothing clears it.
bool ImportantFileMissing();
void ResetImportantFileMissingForTests();

enum class FileCheckOutcome {
  kShowAndWait,           // an important file was missing in this run: both buttons usable
  kShowWithExitDisabled,  // opened from the menu: only "continue" closes it
  kContinueAtOnce,        // start-up with nothing important missing: never shown
};
FileCheckOutcome DecideFileCheck(bool important_file_missing, bool main_window_exists);

enum class ContinueTarget {
  kNothing,            // the main window is already there (menu check)
  kMainWindow,         // no command-line paths
  kCommandLineWindow,  // paths were given: ask how to process them
};
ContinueTarget ContinueTargetFor(bool main_window_exists, std::size_t command_line_paths);

// ---- Globals ----------------------------------------------------------------------------

// Creates the program's globals at their start values.
void InitGlobals();

// Releases the global texts and lists. Drawing objects are released through the hook while the
// drawing session runs; once the session has stopped their native objects are already gone.
void FreeGlobals();

// The drawing layer's release of the ten global drawing objects (set by the drawing layer).
void SetDrawingObjectsRelease(std::function<void()> release);

}  // namespace vantorel
