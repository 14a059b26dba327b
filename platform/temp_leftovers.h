#pragma once
// Leftovers of processes that ended without cleaning up (killed, crashed, powered off): their
// private temporary folders and the temporaries of atomic writes they did not finish. Both
// carry the id of the process that made them (platform/file_io.h); a start removes those of
// this user whose process no longer runs, and never another running instance's.
#include <sys/types.h>

#include <cstddef>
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

// The folders outside those a start sweeps anyway (the program folder down to three levels,
// the private temporary folder) that a process wrote to are noted in its write record,
// "<program folder>/.vt-folders-<pid>": absolute folder paths, each ended by a NUL. It lives
// beside the settings, so it outlasts a power cut, and one file per process means two
// instances never rewrite one file.
inline constexpr std::string_view kWriteRecordPrefix = ".vt-folders-";
inline constexpr std::size_t kMaxWriteRecordBytes = std::size_t{1} << 20;

// Where this process keeps its write record: the program folder. "" (the default) keeps none.
void KeepWriteRecordIn(const std::string& program_folder);

// Notes `folder` in this process's write record, once per process, before an atomic write
// makes its temporary there. A record that cannot be written is passed over: the write goes
// ahead all the same.
void NoteWriteFolder(const std::string& folder);

// The clean end: this process's write record goes, its writes being finished.
void RemoveOwnWriteRecord();

// Takes the write records in `program_folder` of this user's processes that no longer run:
// removes that process's abandoned temporaries from each folder its record names (that
// folder only), then the record. A record that does not read as written, or is larger than
// kMaxWriteRecordBytes, is removed unread. Returns how many temporaries went.
int RemoveLeftoverWritesOfRecords(const std::string& program_folder);

}  // namespace vantorel
