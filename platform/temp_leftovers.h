#pragma once
// Leftovers of processes that ended without cleaning up (killed, crashed, powered off): their
// private temporary folders and the temporaries of atomic writes they did not finish. Both
// carry the id of the process that made them (platform/file_io.h); a start removes those of
// this user whose process no longer runs, and never another running instance's.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace vantorel {

// The process id in "<prefix><pid>-<rest>"; 0 when the name is not of that form.
pid_t TempNameOwner(std::string_view name, std::string_view prefix);

// Whether a process of that id runs (ours, another user's or this user's).
bool ProcessRuns(pid_t pid);

struct LeftoverCount {
  int folders = 0;  // private temporary folders removed from TempRoot()
  int files = 0;    // atomic-write temporaries removed under the program folder
};

// Removes this user's leftovers of processes that no longer run: private temporary folders in
// TempRoot(), and atomic-write temporaries in `program_folder` and its folders (three levels
// down, where the program writes: "Data/bdeck", "Remarks", ...). Links are not followed.
LeftoverCount RemoveLeftoverTemporaries(const std::string& program_folder);

// Removes this user's atomic-write temporaries of processes that no longer run from `folder`
// itself (a folder the user chose, such as the export folder), not from its folders. Links
// are left. Returns how many went.
int RemoveLeftoverWritesIn(const std::string& folder);

}  // namespace vantorel
