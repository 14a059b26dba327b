#pragma once
// Where a converter's output goes: a kept copy under the program folder's Data folder,
// the fixed file the caller draws right afterwards, and an optional target path.
#include <string_view>

#include "tracks/kept_copies.h"

namespace vantorel {

struct ConverterWriteResult {
  bool name_accepted = false;  // the output name was a single file name
  bool kept_copy_written = false;
  bool fixed_file_written = false;
  bool target_written = false;  // also true when no target was asked for

  bool AllWritten() const { return name_accepted && kept_copy_written && fixed_file_written && target_written; }
};

// The fixed files in the program folder: the storm's converted track, forecast and radii as the
// last conversion left them, which the drawers read and the cache clearing deletes.
inline constexpr std::string_view kFixedTrackFile = "T2.tcl";
inline constexpr std::string_view kFixedForecastFile = "T3.log";
inline constexpr std::string_view kFixedRadiiFile = "T4.rad";

// Whether `name` names one file in a folder: not empty, no "/" or "\", not "." or "..", no NUL.
bool IsSingleFileName(std::string_view name);

// Writes `bytes` atomically to the kept copy {kept, name} (kept_copies.h),
// <program>/<fixed_name> and `target` (when not empty). The fixed file is removed first, so
// after a failed write or a refused name it never still shows the previous storm. A refused
// name writes nothing.
ConverterWriteResult WriteConverterOutput(KeptCopy kept, std::string_view fixed_name, std::string_view name,
                                          std::string_view target, std::string_view bytes);

}  // namespace vantorel
