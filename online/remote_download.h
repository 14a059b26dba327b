#pragma once
// Downloads of one storm's files from the b-deck window's sources: the best track and the
// forecast (converted at once into the program's own files) and the raw file (saved under
// Data/Download). Window-free: the window passes its box texts and a cancel flag, runs the
// download on a worker, and hands the result back to the user-interface thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracks/radii_converter.h"

namespace vantorel {

// The converters the loads call (the track, radii and forecast converters by default;
// tests may put recorders in their place).
struct TrackConverters {
  std::function<void(std::string_view text, const std::string& name, const std::string& target)> bdeck_to_tcl;
  std::function<void(std::string_view text, const std::string& name, RadiiMode mode, const std::string& target)>
      bdeck_to_radii;
  std::function<void(std::string_view text, const std::string& name, const std::string& target)> fst_to_log;
};
const TrackConverters& DefaultTrackConverters();

struct DownloadRequest {
  std::string source;             // the DAT source (b-deck) or the FST source (forecast)
  std::string storm_id;           // e.g. wp012023
  std::string extension = "dat";  // b-deck only
  // The b-deck file's name as the listing spelled it ("Bwp042024.DAT"). When it names the same
  // file as "b" + id + "." + extension it is fetched under this spelling, since servers that
  // tell case apart serve it only so. Empty: the name is built from the id and extension.
  std::string listed_name;
  // The radii file a b-deck load makes; none: no radii file.
  std::optional<RadiiMode> radii_mode;
  const std::atomic<bool>* cancel = nullptr;
  const TrackConverters* converters = nullptr;  // null: DefaultTrackConverters()
};

enum class DownloadStatus {
  kDone,           // fetched (a load also converted)
  kEmpty,          // the fetch brought nothing (failure, error page, empty file)
  kInvalidName,    // the storm id or extension is not one a file name can be made of
  kCancelled,      // nothing was converted or written (also when the cancel came after the fetch)
  kOpenInBrowser,  // a raw download from an https source: the window opens `url`
  kWriteFailed,    // a raw download whose file could not be written
  kRefusedSource,  // a raw download from a source that is neither http, https nor ftp
};

struct DownloadResult {
  DownloadStatus status = DownloadStatus::kEmpty;
  std::string remote_name;  // bwp012023.dat, wp012023.fst
  std::string url;          // the address fetched (or to open in the browser)
  std::string saved_path;   // raw download: the file written
  std::string track_file;   // b-deck load: <run>/Data/bdeck/b<id>.tcl
  std::string storm_id;
  std::size_t bytes = 0;
};

// The radii file the main menu's radii check marks ask for (RadiiFileMode of AppOptions().radii).
std::optional<RadiiMode> RadiiModeFromOptions();

// The remote name of the b-deck file: the listed name when it names the same file (case
// aside) and is a b-deck name, else "b" + id + "." + extension.
std::string BdeckRemoteName(const DownloadRequest& request);

// The remote address of an http/https source: the source up to and including its last
// "/" (a query after it is dropped) followed by the file name.
std::string RemoteFileUrl(std::string_view source, std::string_view file_name);

// Fetches one file of an FTP folder; empty on any failure or cancel.
std::string FtpDownloadFile(const std::string& source, const std::string& file_name,
                            const std::atomic<bool>* cancel = nullptr);

// Fetches "b" + id + "." + extension from the DAT source and converts it into
// Data/bdeck/b<id>.tcl and T2.tcl and, by the radii mode, Data/radii/b<id>.rad and T4.rad.
// A fetch that brings nothing still converts the empty text (the files then hold no data).
// Worker-safe: touches no shared state; FinishBdeckLoad applies the result.
DownloadResult DownloadBdeckTrack(const DownloadRequest& request);
// On the user-interface thread after a b-deck load: current_track_file becomes the track file, and
// in the automatic cycle the id joins LoadedBdeckIds. A load that brought nothing reports
// nothing, but for the notice of a libcurl that could not be loaded when it is still due.
void FinishBdeckLoad(const DownloadResult& result);

// Fetches id + ".fst" from the FST source and converts it into Data/forecast/<id>.log and
// T3.log and Data/radii/f<id>.rad and T4.rad.
DownloadResult DownloadForecastTrack(const DownloadRequest& request);

enum class RawKind { kBdeck, kForecast };
// Saves the raw file under Data/Download of the program folder (http and ftp sources);
// an https source gives kOpenInBrowser with the address. Converts nothing.
DownloadResult DownloadRemoteFile(const DownloadRequest& request, RawKind kind);
// On the user-interface thread: the saved or failed message, or the browser for https. The
// failed message follows the notice of a libcurl that could not be loaded when it is still due.
void ReportRemoteDownload(const DownloadResult& result);

// The storms the automatic cycle loaded (LoadedBdeckIds), in loading order: each id with the
// time of its last fix, which the cycle reads from the converted track once the load is done.
// One record per load, so a storm is never matched with another storm's time.
struct LoadedBdeck {
  std::string id;
  std::string fix_time;  // YYYYMMDDHH; empty until known (or when the track has no fix)
};
std::vector<LoadedBdeck> LoadedBdecks();
// The ids alone, in loading order.
std::vector<std::string> LoadedBdeckIds();
void AppendLoadedBdeckId(const std::string& id);
// Sets the fix time of the load at `index` (0 is the first); false when there is none.
bool SetLoadedBdeckFixTime(std::size_t index, const std::string& fix_time);
void ClearLoadedBdeckIds();

}  // namespace vantorel
