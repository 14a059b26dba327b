/*
 * Fetches storm files from a configured source, either an FTP folder or an HTTP address. The
 * result is either converted into kept copies through the TrackConverters or saved raw in the
 * download folder. Each Download function starts its DownloadResult with StartDownload, which
 * refuses bad names, then fetches through FetchRemote, which turns a cancel into kCancelled, and
 * then converts or writes the file. FinishBdeckLoad and ReportRemoteDownload act on a finished
 * result. A mutex-guarded list records the b-deck ids loaded while auto_update_slot is not 0, each
 * with a settable fix time.
 */
#include "online/remote_download.h"

#include <optional>
#include <utility>

#include "online/internet_client.h"
#include "online/online_texts.h"
#include "online/remote_listing.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/safe_format.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/options.h"
#include "tracks/bdeck_converter.h"
#include "tracks/forecast_converter.h"
#include "tracks/kept_copies.h"
#include "tracks/radii_converter.h"

namespace vantorel {
namespace {

// Guards g_loaded_ids, which AppendLoadedBdeckId fills and the accessors copy out.
std::mutex g_loaded_ids_mutex;
std::vector<LoadedBdeck> g_loaded_ids;

bool IsFtpSource(std::string_view source) { return StartsWithIgnoreCase(source, "ftp://"); }

// One file from a source: FTP folders through FtpGetFile, everything else as an HTTP GET
// of the remote address. Failures and error pages come back as an empty body.
TransferResult FetchFromSource(const std::string& source, const std::string& name, const std::atomic<bool>* cancel,
                               std::string& url) {
  if (IsFtpSource(source)) {
    const std::string folder = FtpFolderUrl(SplitFtpAddress(source));
    // When no folder can be built from the source, no transfer starts and the result is
    // kRefusedUrl. Otherwise the file name is appended to the folder address.
    url = folder.empty() ? std::string() : folder + name;
    if (url.empty()) return TransferResult{TransferStatus::kRefusedUrl, {}, 0, "bad FTP address"};
    return FtpGetFile(url, cancel);
  }
  // For HTTP sources, the name replaces the last path part of the source address.
  url = RemoteFileUrl(source, name);
  return HttpGet(url, cancel);
}

const TrackConverters& ConvertersOf(const DownloadRequest& request) {
  // A request may carry its own converters; without them the shared defaults are used.
  return request.converters != nullptr ? *request.converters : DefaultTrackConverters();
}

// Starts the result for one remote file; false (status kInvalidName) when its name is refused.
bool StartDownload(const DownloadRequest& request, std::string remote_name, bool name_ok, DownloadResult& result) {
  // storm_id and remote_name are filled even for a refused name, so a report can still name the
  // file.
  result.storm_id = request.storm_id;
  result.remote_name = std::move(remote_name);
  if (!name_ok) result.status = DownloadStatus::kInvalidName;
  return name_ok;
}

// Fetches the result's remote file; nothing (status kCancelled) when the user cancelled.
std::optional<TransferResult> FetchRemote(const DownloadRequest& request, DownloadResult& result) {
  TransferResult fetched = FetchFromSource(request.source, result.remote_name, request.cancel, result.url);
  // A cancel that comes after the last byte still keeps the files as they were.
  const bool cancelled = request.cancel != nullptr && request.cancel->load();
  if (fetched.status == TransferStatus::kCancelled || cancelled) {
    result.status = DownloadStatus::kCancelled;
    return std::nullopt;
  }
  // Every other status, failures included, is passed on. A failed fetch carries an empty body,
  // which the later steps treat as kEmpty.
  return fetched;
}

// A converted download is done when it brought text, empty otherwise.
void FinishConverted(const std::string& text, DownloadResult& result) {
  result.bytes = text.size();
  result.status = text.empty() ? DownloadStatus::kEmpty : DownloadStatus::kDone;
}

}  // namespace

std::optional<RadiiMode> RadiiModeFromOptions() { return RadiiFileMode(AppOptions().radii); }

// Builds "b" + id + "." + extension. A listed name is used instead only when IsSafeBdeckFileName
// accepts it and it equals the built name apart from case, which keeps the listing's own spelling:
// for id x1 and extension dat, a listed "BX1.DAT" can be returned, but never "bx2.dat".
std::string BdeckRemoteName(const DownloadRequest& request) {
  std::string built = "b" + request.storm_id + "." + request.extension;
  if (!request.listed_name.empty() && IsSafeBdeckFileName(request.listed_name) &&
      EqualsIgnoreCase(request.listed_name, built)) {
    return request.listed_name;
  }
  return built;
}

std::string RemoteFileUrl(std::string_view source, std::string_view file_name) {
  const std::size_t scheme_end = source.find("://");
  const std::size_t last_slash = source.rfind('/');
  // "https://host" has no folder slash of its own: the name goes after the host.
  if (last_slash == std::string_view::npos || (scheme_end != std::string_view::npos && last_slash <= scheme_end + 2)) {
    return std::string(source) + "/" + std::string(file_name);
  }
  return std::string(source.substr(0, last_slash + 1)) + std::string(file_name);
}

std::string FtpDownloadFile(const std::string& source, const std::string& file_name, const std::atomic<bool>* cancel) {
  // The file name becomes part of the address: nothing that could leave the folder.
  if (file_name.empty() || file_name.find_first_of("/\\") != std::string::npos || file_name == "." ||
      file_name == "..") {
    return {};
  }
  std::string url;
  TransferResult result = FetchFromSource(source, file_name, cancel, url);
  // A failure or cancel gives an empty string, the same as an empty file.
  return result.ok() ? std::move(result.body) : std::string();
}

DownloadResult DownloadBdeckTrack(const DownloadRequest& request) {
  DownloadResult result;
  if (!StartDownload(request, BdeckRemoteName(request),
                     IsValidStormId(request.storm_id) && IsValidFileExtension(request.extension), result)) {
    return result;
  }
  const std::optional<TransferResult> fetched = FetchRemote(request, result);
  if (!fetched) return result;
  const std::string& text = fetched->body;
  const TrackConverters& converters = ConvertersOf(request);
  const KeptCopyFile track = StormCopyFile(StormCopy::kBdeckTrack, request.storm_id);
  // Conversion runs even on an empty body; FinishConverted then marks the result kEmpty.
  if (converters.bdeck_to_tcl) converters.bdeck_to_tcl(text, track.name, "");
  if (request.radii_mode && converters.bdeck_to_radii) {
    const KeptCopyFile radii = StormCopyFile(StormCopy::kBdeckRadii, request.storm_id);
    converters.bdeck_to_radii(text, radii.name, *request.radii_mode, "");
  }
  // track_file is set whatever the body held, and FinishBdeckLoad makes it current for both kDone
  // and kEmpty.
  result.track_file = track.Path();
  FinishConverted(text, result);
  return result;
}

void FinishBdeckLoad(const DownloadResult& result) {
  // Refused, cancelled and failed results change nothing.
  if (result.status != DownloadStatus::kDone && result.status != DownloadStatus::kEmpty) return;
  // A load says nothing of its own failure; a missing libcurl is still worth a word.
  if (result.status == DownloadStatus::kEmpty) TellIfInternetLibraryMissing();
  Globals().current_track_file = result.track_file;
  // The id is recorded only during an auto-update cycle.
  if (Globals().auto_update_slot != 0) AppendLoadedBdeckId(result.storm_id);
}

DownloadResult DownloadForecastTrack(const DownloadRequest& request) {
  DownloadResult result;
  // Forecast files are named id + ".fst"; no extension check applies here.
  if (!StartDownload(request, request.storm_id + ".fst", IsValidStormId(request.storm_id), result)) return result;
  const std::optional<TransferResult> fetched = FetchRemote(request, result);
  if (!fetched) return result;
  const std::string& text = fetched->body;
  const TrackConverters& converters = ConvertersOf(request);
  const std::string& id = request.storm_id;
  if (converters.fst_to_log) converters.fst_to_log(text, StormCopyFile(StormCopy::kForecast, id).name, "");
  // The same forecast text also feeds the radii converter, keeping every radius (kAll).
  if (converters.bdeck_to_radii) {
    converters.bdeck_to_radii(text, StormCopyFile(StormCopy::kForecastRadii, id).name, RadiiMode::kAll, "");
  }
  FinishConverted(text, result);
  return result;
}

// Saves the raw file instead of converting it. An https source is never fetched here: the built
// address goes back for the browser when it is fetchable, and as kRefusedSource otherwise. Only
// http and ftp sources are fetched.
DownloadResult DownloadRemoteFile(const DownloadRequest& request, RawKind kind) {
  DownloadResult result;
  const bool forecast = kind == RawKind::kForecast;
  if (!StartDownload(request, forecast ? request.storm_id + ".fst" : BdeckRemoteName(request),
                     IsValidStormId(request.storm_id) && (forecast || IsValidFileExtension(request.extension)),
                     result)) {
    return result;
  }
  if (StartsWithIgnoreCase(request.source, "https://")) {
    result.url = RemoteFileUrl(request.source, result.remote_name);
    result.status = IsFetchableUrl(result.url) ? DownloadStatus::kOpenInBrowser : DownloadStatus::kRefusedSource;
    return result;
  }
  if (!StartsWithIgnoreCase(request.source, "http://") && !IsFtpSource(request.source)) {
    result.status = DownloadStatus::kRefusedSource;
    return result;
  }
  const std::optional<TransferResult> fetched = FetchRemote(request, result);
  if (!fetched) return result;
  // saved_path is set before the empty check, so every later result carries the path the file
  // would take.
  result.saved_path = DownloadPath(result.remote_name);
  // A failed fetch writes nothing, so an earlier good download of the same file survives.
  if (fetched->body.empty()) {
    result.status = DownloadStatus::kEmpty;
    return result;
  }
  // The download folder is created on demand before the atomic write.
  MakeDirectoryPath(ProgramPath(kDownloadFolder));
  if (!WriteFileAtomic(result.saved_path, fetched->body)) {
    result.status = DownloadStatus::kWriteFailed;
    return result;
  }
  result.bytes = fetched->body.size();
  result.status = DownloadStatus::kDone;
  return result;
}

void ReportRemoteDownload(const DownloadResult& result) {
  // A cancel stays silent, and kOpenInBrowser hands the address to the system opener. Every other
  // status except kDone, refused names and write failures included, gets the failure box, preceded
  // by the one-time libcurl notice when it applies.
  switch (result.status) {
    case DownloadStatus::kCancelled:
      return;
    case DownloadStatus::kOpenInBrowser:
      Svc().OpenDocument(result.url);
      return;
    case DownloadStatus::kDone: {
      constexpr std::string_view kDone = "文件已保存到 %s。";
      ShowMessage(SafeFormat(OnlineText("btk.download_done", kDone), kDone, {result.saved_path}),
                  OnlineText("btk.download_done.title", "下载完成"), MsgButtons::Ok, MsgIcon::Information);
      return;
    }
    default: {
      TellIfInternetLibraryMissing();
      constexpr std::string_view kFailed = "文件 %s 下载或写入失败！";
      ShowMessage(SafeFormat(OnlineText("btk.download_failed", kFailed), kFailed, {result.remote_name}),
                  OnlineText("btk.download_failed.title", "下载失败"), MsgButtons::Ok, MsgIcon::Warning);
      return;
    }
  }
}

std::vector<LoadedBdeck> LoadedBdecks() {
  std::lock_guard<std::mutex> lock(g_loaded_ids_mutex);
  // Returns a copy, so callers read the list without holding the lock.
  return g_loaded_ids;
}

std::vector<std::string> LoadedBdeckIds() {
  std::lock_guard<std::mutex> lock(g_loaded_ids_mutex);
  std::vector<std::string> ids;
  ids.reserve(g_loaded_ids.size());
  for (const LoadedBdeck& loaded : g_loaded_ids) ids.push_back(loaded.id);
  return ids;
}

void AppendLoadedBdeckId(const std::string& id) {
  std::lock_guard<std::mutex> lock(g_loaded_ids_mutex);
  // New entries start without a fix time.
  g_loaded_ids.push_back(LoadedBdeck{id, {}});
}

// index follows the order of AppendLoadedBdeckId calls; an index past the end changes nothing and
// gives false.
bool SetLoadedBdeckFixTime(std::size_t index, const std::string& fix_time) {
  std::lock_guard<std::mutex> lock(g_loaded_ids_mutex);
  if (index >= g_loaded_ids.size()) return false;
  g_loaded_ids[index].fix_time = fix_time;
  return true;
}

void ClearLoadedBdeckIds() {
  std::lock_guard<std::mutex> lock(g_loaded_ids_mutex);
  g_loaded_ids.clear();
}

// Built once on first use and shared by every request that brings no converters; each lambda
// forwards to the matching converter.
const TrackConverters& DefaultTrackConverters() {
  static const TrackConverters converters{
      [](std::string_view text, const std::string& name, const std::string& target) {
        ConvertBdeckToTcl(text, name, target);
      },
      [](std::string_view text, const std::string& name, RadiiMode mode, const std::string& target) {
        ConvertBdeckToRadii(text, name, mode, target);
      },
      [](std::string_view text, const std::string& name, const std::string& target) {
        ConvertFstToLog(text, name, target);
      }};
  return converters;
}

}  // namespace vantorel
