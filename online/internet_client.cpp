/*
 * Runs every transfer of the program through the lazily loaded libcurl routines. HttpGet and the
 * FTP operations each build an Easy handle, apply SetCommonOptions plus their protocol options,
 * and run it through PerformWatched, which drives a private multi handle and checks for a cancel
 * between polls. A Sink collects the body under the byte cap, and a Watch carries the cancel flag
 * and, for FTP, the generation seen at the start; StatusOf then turns the libcurl code, the sink
 * and the watch into a TransferStatus. FTP calls take turns on g_ftp_mutex after bumping
 * g_ftp_generation, so a newer FTP call or FtpDisconnect ends the one in flight. Listings are
 * parsed either as MLSD facts or as DOS or Unix LIST lines.
 */
#include "online/internet_client.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>

#include "online/curl_library.h"
#include "platform/civil_date.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"

namespace vantorel {
namespace {

// Sent as the User-Agent of every HTTP GET; FTP transfers do not set it.
constexpr const char* kAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// Guards g_settings. Each transfer copies the settings once at its start, so a change reaches only
// transfers that begin later.
std::mutex g_settings_mutex;
InternetSettings g_settings;

// One FTP connection at a time: transfers queue on this lock. A new FTP operation or
// FtpDisconnect moves the generation on, which ends the transfer holding the lock.
std::mutex g_ftp_mutex;
// Incremented before the lock is taken, so a waiting call's own bump is what makes the current
// holder give up and release the lock.
std::atomic<std::uint64_t> g_ftp_generation{0};

// Target of the write callback. cap is the byte limit, and too_large records that this limit ended
// the transfer, so StatusOf can report kTooLarge instead of a plain failure.
struct Sink {
  std::string* body = nullptr;
  std::size_t cap = 0;
  bool too_large = false;
};

std::size_t WriteToSink(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so the body never grows past cap. With cap 10 and 8 bytes held, a
  // 3-byte chunk is refused whole because 8 + 3 > 10.
  if (sink->body->size() + n > sink->cap) {
    sink->too_large = true;
    return 0;  // makes libcurl end the transfer with a write error
  }
  sink->body->append(data, n);
  return n;
}

// Shared by libcurl's progress calls and PerformWatched's own checks. cancelled stays true once
// set, so StatusOf can tell a cancel from an ordinary failure. A null cancel or generation pointer
// switches that check off.
struct Watch {
  const std::atomic<bool>* cancel = nullptr;
  const std::atomic<std::uint64_t>* generation = nullptr;  // FTP transfers only
  std::uint64_t started_generation = 0;
  bool cancelled = false;
};

// libcurl calls this at least once a second, also while it waits for data, so a cancel
// takes effect within a second.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* watch = static_cast<Watch*>(user);
  // A set cancel flag or a generation that has moved since the start both stop the transfer. HTTP
  // passes no generation, so only FTP transfers react to FtpDisconnect.
  const bool stop = (watch->cancel != nullptr && watch->cancel->load()) ||
                    (watch->generation != nullptr && watch->generation->load() != watch->started_generation);
  if (stop) watch->cancelled = true;
  return stop ? 1 : 0;
}

// Owns one easy handle and its header list for a single transfer and frees both on destruction.
// curl is null when the library failed to load, and handle then stays null. Copying is deleted so
// the handle is freed only once.
struct Easy {
  const CurlLibrary* curl = Curl();
  CURL* handle = nullptr;
  curl_slist* headers = nullptr;
  // libcurl writes its detailed message here. The buffer starts zero-filled, so an empty first
  // byte means no message and callers fall back to easy_strerror.
  char error[CURL_ERROR_SIZE] = {};
  Easy() {
    if (curl != nullptr) handle = curl->easy_init();
  }
  ~Easy() {
    if (handle != nullptr) curl->easy_cleanup(handle);
    if (headers != nullptr) curl->slist_free_all(headers);
  }
  // Why there is no handle.
  std::string NoHandleError() const { return curl == nullptr ? CurlLoadError() : "curl_easy_init failed"; }
  Easy(const Easy&) = delete;
  Easy& operator=(const Easy&) = delete;
};

// Options every transfer shares: limits, time-outs, TLS, no proxy (direct access), cancel.
void SetCommonOptions(Easy& easy, const std::string& url, const InternetSettings& settings, Sink& sink, Watch& watch) {
  CURL* h = easy.handle;
  const CurlLibrary& curl = *easy.curl;
  curl.easy_setopt(h, CURLOPT_URL, url.c_str());
  curl.easy_setopt(h, CURLOPT_ERRORBUFFER, easy.error);
  // Stops libcurl from using signals for its time-outs; transfers run on worker threads, where
  // signal-based time-outs are not usable.
  curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy string makes libcurl ignore proxy environment variables as well, so every
  // transfer connects directly.
  curl.easy_setopt(h, CURLOPT_PROXY, "");
  curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms);
  curl.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, settings.low_speed_bytes_per_second);
  curl.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, settings.low_speed_seconds);
  curl.easy_setopt(h, CURLOPT_TIMEOUT_MS, settings.overall_timeout_ms);
  // Both the peer certificate and the host name are checked. ca_file, when set, names the CA file
  // to verify against; when empty, libcurl's default store is used.
  curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.ca_file.empty()) curl.easy_setopt(h, CURLOPT_CAINFO, settings.ca_file.c_str());
  // The cap is also given to libcurl, which then refuses a body whose announced size is too large
  // before it arrives (CURLE_FILESIZE_EXCEEDED, mapped to kTooLarge).
  curl.easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.body_cap_bytes));
  curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteToSink);
  curl.easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // Progress calls are off by default; turning them on is what makes libcurl call CheckCancel
  // during the transfer.
  curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  curl.easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
}

// curl_easy_perform, but with the cancel flag looked at every 100 ms: libcurl's own progress
// calls come only once a second while a slow server keeps it waiting.
CURLcode PerformWatched(const CurlLibrary& curl, CURL* easy, Watch& watch) {
  // A private multi handle for each transfer lets the loop below wake every 100 ms to look at the
  // cancel state while the single easy handle runs.
  CURLM* multi = curl.multi_init();
  if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
  if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
    curl.multi_cleanup(multi);
    return CURLE_FAILED_INIT;
  }
  CURLcode result = CURLE_OK;
  int running = 1;
  // Each pass lets libcurl advance the transfer, stops once nothing is running, checks for a
  // cancel, and then waits up to 100 ms for socket activity. Any multi-level error ends the loop
  // with CURLE_FAILED_INIT.
  while (running != 0) {
    if (curl.multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) break;
    // This check also sets watch.cancelled, which StatusOf reads to report kCancelled.
    if (CheckCancel(&watch, 0, 0, 0, 0) != 0) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (curl.multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  int left = 0;
  // When libcurl reports the transfer done, its own result replaces the loop's value. After an
  // early break there may be no such message, and the loop's code stands.
  while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
  }
  // The easy handle leaves the multi handle before the multi is cleaned up; the Easy destructor
  // frees the easy handle itself afterwards.
  curl.multi_remove_handle(multi, easy);
  curl.multi_cleanup(multi);
  return result;
}

// The order matters. A cancel outranks everything, then the size cap, whether it was hit in
// WriteToSink (which libcurl reports as a write error) or announced by the server. Only after both
// does the code choose between kOk and kFailed.
TransferStatus StatusOf(CURLcode code, const Sink& sink, const Watch& watch) {
  if (watch.cancelled) return TransferStatus::kCancelled;
  if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) return TransferStatus::kTooLarge;
  return code == CURLE_OK ? TransferStatus::kOk : TransferStatus::kFailed;
}

// Splits the line at runs of spaces and tabs. When starts is given, it receives each word's
// offset, so a caller can take the rest of the line from a given word and keep names that contain
// blanks. For "  a b" the words are a and b, with starts 2 and 4.
std::vector<std::string_view> Words(std::string_view line, std::vector<std::size_t>* starts) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    words.push_back(line.substr(start, i - start));
    if (starts != nullptr) starts->push_back(start);
  }
  return words;
}

// Removes any number of trailing CR and LF characters, so CRLF and LF listings parse alike.
std::string_view StripLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

// Unparsable lines are skipped, and the . and .. entries are dropped. year and month are used only
// by the LIST parser.
std::vector<FtpEntry> ParseListing(const std::string& body, bool mlsd, int year, int month) {
  std::vector<FtpEntry> entries;
  for (const std::string_view raw : SplitView(body, "\n")) {
    const std::string_view line = StripLineEnd(raw);
    auto entry = mlsd ? ParseMlsdLine(line) : ParseListLine(line, year, month);
    if (entry && entry->name != "." && entry->name != "..") entries.push_back(std::move(*entry));
  }
  return entries;
}

// The outcome of one FTP command. The raw libcurl code is kept beside the status so FtpListFolder
// can decide whether a failed MLSD deserves a LIST retry.
struct FtpAttempt {
  CURLcode code = CURLE_OK;
  TransferStatus status = TransferStatus::kFailed;
  std::string body;
  std::string error;
};

// With a null custom_request, libcurl's default command applies: a listing for a folder URL, a
// download for a file URL. generation is the value the caller reached when it bumped the counter,
// so any later bump stops this transfer.
FtpAttempt RunFtp(const std::string& url, const char* custom_request, const std::atomic<bool>* cancel,
                  std::uint64_t generation) {
  FtpAttempt attempt;
  if (!IsFetchableUrl(url) || !StartsWithIgnoreCase(url, "ftp://")) {
    attempt.status = TransferStatus::kRefusedUrl;
    return attempt;
  }
  const InternetSettings settings = CurrentInternetSettings();
  Easy easy;
  if (easy.handle == nullptr) {
    attempt.error = easy.NoHandleError();
    return attempt;
  }
  const CurlLibrary& curl = *easy.curl;
  Sink sink{&attempt.body, settings.body_cap_bytes};
  Watch watch{cancel, &g_ftp_generation, generation};
  SetCommonOptions(easy, url, settings, sink, watch);
  // Restricts this handle to FTP, whatever the address might otherwise allow.
  curl.easy_setopt(easy.handle, CURLOPT_PROTOCOLS_STR, "ftp");
  // SINGLECWD issues one CWD to the whole folder path and then the command, rather than one CWD
  // per path part.
  curl.easy_setopt(easy.handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl.easy_setopt(easy.handle, CURLOPT_TRANSFERTEXT, 0L);  // image type
  if (custom_request != nullptr) curl.easy_setopt(easy.handle, CURLOPT_CUSTOMREQUEST, custom_request);
  attempt.code = PerformWatched(curl, easy.handle, watch);
  attempt.status = StatusOf(attempt.code, sink, watch);
  // libcurl's detailed buffer text is preferred; when it is empty, the generic text for the code
  // is used.
  attempt.error = easy.error[0] != '\0' ? easy.error : curl.easy_strerror(attempt.code);
  // A partial body left by a failure, cancel or overflow is discarded, so callers see data only
  // with kOk.
  if (attempt.status != TransferStatus::kOk) attempt.body.clear();
  return attempt;
}

}  // namespace

// Returns a copy taken under the lock, so a transfer keeps one consistent set of settings while
// another thread changes them.
InternetSettings CurrentInternetSettings() {
  std::lock_guard<std::mutex> lock(g_settings_mutex);
  return g_settings;
}

void SetInternetSettings(const InternetSettings& settings) {
  std::lock_guard<std::mutex> lock(g_settings_mutex);
  g_settings = settings;
}

// Loads libcurl and discards the pointer; a failure stays recorded in the loader for CurlLoadError
// and TakeCurlLoadFailure.
void InitInternet() { (void)Curl(); }

void TellIfInternetLibraryMissing() {
  // Returning before TakeCurlLoadFailure leaves the one-time reason untaken, so it is still there
  // for the first transfer after the cycle.
  if (Globals().auto_update_slot != 0) return;
  // The reason is handed out once per load, so every later call returns before showing a box.
  const std::optional<std::string> why = TakeCurlLoadFailure();
  if (!why) return;
  constexpr std::string_view kText = "无法载入网络库 libcurl，程序不能从网络获取任何文件。\\n原因：%s";
  ShowMessage(TranslateFormat("btk.internet_library_failed", kText, {*why}),
              Translate("btk.internet_library_failed.title", "网络库载入失败"), MsgButtons::Ok, MsgIcon::Error);
}

bool IsFetchableUrl(const std::string& url) {
  std::size_t host_start = 0;
  if (StartsWithIgnoreCase(url, "http://")) {
    host_start = 7;
  } else if (StartsWithIgnoreCase(url, "https://")) {
    host_start = 8;
  } else if (StartsWithIgnoreCase(url, "ftp://")) {
    host_start = 6;
  } else {
    return false;
  }
  if (url.size() <= host_start || url[host_start] == '/') return false;
  // The whole address is scanned, scheme included. Any byte at or below 0x20 (blanks and control
  // characters) or 0x7F refuses it, so a URL with an embedded blank or newline never reaches
  // libcurl. Bytes above 0x7F pass.
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

TransferResult HttpGet(const std::string& url, const std::atomic<bool>* cancel) {
  TransferResult result;
  // FTP addresses belong to the FTP functions; HttpGet accepts only http and https.
  if (!IsFetchableUrl(url) || StartsWithIgnoreCase(url, "ftp://")) {
    result.status = TransferStatus::kRefusedUrl;
    return result;
  }
  const InternetSettings settings = CurrentInternetSettings();
  Easy easy;
  if (easy.handle == nullptr) {
    result.error = easy.NoHandleError();
    return result;
  }
  const CurlLibrary& curl = *easy.curl;
  Sink sink{&result.body, settings.body_cap_bytes};
  // No generation pointer is set, so FtpDisconnect never affects HTTP transfers.
  Watch watch{cancel, nullptr, 0};
  SetCommonOptions(easy, url, settings, sink, watch);
  CURL* h = easy.handle;
  curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // An address given as https keeps the secure channel through every redirect.
  curl.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithIgnoreCase(url, "https://") ? "https" : "http,https");
  curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  // At most five redirects are followed; one more ends the transfer as kFailed.
  curl.easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl.easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl.easy_setopt(h, CURLOPT_USERAGENT, kAgent);
  // One header each: the accept type and a reload from the server past every cache.
  easy.headers = curl.slist_append(easy.headers, "Accept: */*");
  easy.headers = curl.slist_append(easy.headers, "Cache-Control: no-cache");
  easy.headers = curl.slist_append(easy.headers, "Pragma: no-cache");
  curl.easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
  const CURLcode code = PerformWatched(curl, h, watch);
  // Read whatever the outcome. It stays 0 when no response arrived; after redirects it is the code
  // of the last response.
  curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.response_code);
  result.status = StatusOf(code, sink, watch);
  result.error = easy.error[0] != '\0' ? easy.error : curl.easy_strerror(code);
  // An error page is no data: callers see an empty body and take their failure paths.
  if (result.status == TransferStatus::kOk && result.response_code >= 400) result.status = TransferStatus::kHttpError;
  if (result.status != TransferStatus::kOk) result.body.clear();
  return result;
}

// The generation is bumped before waiting on g_ftp_mutex, so a transfer already holding the lock
// sees the change and gives up. Both attempts share that one generation, so the LIST retry is not
// stopped by this call's own bump.
FtpListResult FtpListFolder(const std::string& folder_url, const std::atomic<bool>* cancel) {
  FtpListResult result;
  const std::uint64_t generation = ++g_ftp_generation;
  std::lock_guard<std::mutex> lock(g_ftp_mutex);
  FtpAttempt attempt = RunFtp(folder_url, "MLSD", cancel, generation);
  // used_mlsd selects the parser. It is true only when MLSD itself succeeded and stays false after
  // a LIST retry.
  result.used_mlsd = attempt.status == TransferStatus::kOk;
  // A server without MLSD rejects the command; connection, login and folder failures
  // would fail the same way with LIST, so they end here.
  const bool retry = attempt.status == TransferStatus::kFailed && attempt.code != CURLE_COULDNT_CONNECT &&
                     attempt.code != CURLE_COULDNT_RESOLVE_HOST && attempt.code != CURLE_OPERATION_TIMEDOUT &&
                     attempt.code != CURLE_REMOTE_ACCESS_DENIED && attempt.code != CURLE_LOGIN_DENIED &&
                     attempt.code != CURLE_URL_MALFORMAT;
  // kRefusedUrl, kTooLarge and kCancelled never retry; only a plain kFailed with a code outside
  // the list above does.
  if (retry) attempt = RunFtp(folder_url, nullptr, cancel, generation);
  result.status = attempt.status;
  result.error = attempt.error;
  if (!result.ok()) return result;
  // LIST lines without a year belong to the last twelve months.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  result.entries = ParseListing(attempt.body, result.used_mlsd, utc.tm_year + 1900, utc.tm_mon + 1);
  return result;
}

// Follows the same generation and lock order as FtpListFolder. The result's response_code stays 0.
TransferResult FtpGetFile(const std::string& file_url, const std::atomic<bool>* cancel) {
  const std::uint64_t generation = ++g_ftp_generation;
  std::lock_guard<std::mutex> lock(g_ftp_mutex);
  FtpAttempt attempt = RunFtp(file_url, nullptr, cancel, generation);
  TransferResult result;
  result.status = attempt.status;
  result.body = std::move(attempt.body);
  result.error = std::move(attempt.error);
  return result;
}

// Only bumps the counter. The transfer holding g_ftp_mutex notices within about 100 ms and ends as
// kCancelled; this call does not wait for that.
void FtpDisconnect() { ++g_ftp_generation; }

// Everything after the first space is the name, so names with blanks survive, and the facts before
// it are split on ';'. A line without a space, with nothing after it, or without a type fact gives
// nullopt.
std::optional<FtpEntry> ParseMlsdLine(std::string_view line) {
  line = StripLineEnd(line);
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos || space + 1 >= line.size()) return std::nullopt;
  FtpEntry entry;
  entry.name = std::string(line.substr(space + 1));
  bool has_type = false;
  for (const std::string_view fact : SplitView(line.substr(0, space), ";")) {
    const std::size_t eq = fact.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = fact.substr(0, eq);
    const std::string_view value = fact.substr(eq + 1);
    if (EqualsIgnoreCase(key, "type")) {
      has_type = true;
      // Any other type value, such as file, marks a non-folder.
      entry.is_folder =
          EqualsIgnoreCase(value, "dir") || EqualsIgnoreCase(value, "cdir") || EqualsIgnoreCase(value, "pdir");
    } else if (EqualsIgnoreCase(key, "modify") && value.size() >= 14 && AllDigits(value.substr(0, 14))) {
      entry.year = Digits(value, 0, 4);
      entry.month = Digits(value, 4, 2);
      entry.day = Digits(value, 6, 2);
      entry.hour = Digits(value, 8, 2);
      entry.minute = Digits(value, 10, 2);
      entry.second = Digits(value, 12, 2);
    }
  }
  if (!has_type) return std::nullopt;
  return entry;
}

// Tries the DOS layout first, then searches for the Unix month field. Fewer than four words fit
// neither layout and give nullopt.
std::optional<FtpEntry> ParseListLine(std::string_view line, int current_year, int current_month) {
  line = StripLineEnd(line);
  std::vector<std::size_t> starts;
  const std::vector<std::string_view> words = Words(line, &starts);
  if (words.size() < 4) return std::nullopt;
  FtpEntry entry;
  // DOS form: "09-15-23  06:00AM  <DIR>  name" or with a size in place of <DIR>.
  const std::string_view d = words[0];
  // The year has two or four digits.
  if ((d.size() == 8 || d.size() == 10) && d[2] == '-' && d[5] == '-' && AllDigits(d.substr(0, 2)) &&
      AllDigits(d.substr(3, 2)) && AllDigits(d.substr(6))) {
    entry.month = Digits(d, 0, 2);
    entry.day = Digits(d, 3, 2);
    entry.year = Digits(d, 6, d.size() - 6);
    // A two-digit year below 70 becomes 20xx and any other 19xx: "09-15-23" gives 2023, "09-15-98"
    // gives 1998.
    if (d.size() == 8) entry.year += entry.year < 70 ? 2000 : 1900;
    const std::string_view t = words[1];
    if (t.size() >= 5 && t[2] == ':') {
      // Converts the 12-hour clock: % 12 maps 12 to 0, and PM then adds 12. So 12:30AM becomes
      // 0:30, 12:30PM stays 12:30, and 06:00PM becomes 18:00.
      entry.hour = Digits(t, 0, 2) % 12;
      entry.minute = Digits(t, 3, 2);
      if (t.size() >= 7 && (t[5] == 'P' || t[5] == 'p')) entry.hour += 12;
    }
    entry.is_folder = EqualsIgnoreCase(words[2], "<DIR>");
    // The name is the rest of the line from the fourth word on, with inner blanks kept.
    entry.name = std::string(line.substr(starts[3]));
    return entry;
  }
  // Unix form: permissions ... month day time-or-year name.
  for (std::size_t i = 1; i + 3 < words.size(); ++i) {
    const int month = MonthOfAbbreviation(words[i]);
    if (month == 0 || !AllDigits(words[i + 1]) || words[i + 1].size() > 2) continue;
    const std::string_view when = words[i + 2];
    entry.month = month;
    entry.day = Digits(words[i + 1], 0, words[i + 1].size());
    if (when.size() == 5 && when[2] == ':') {
      entry.hour = Digits(when, 0, 2);
      entry.minute = Digits(when, 3, 2);
      // A time instead of a year means within the last twelve months, so a month later than the
      // current one belongs to last year. In March 2024, "Nov 3 10:00" is dated 2023.
      entry.year = month > current_month ? current_year - 1 : current_year;
    } else if (when.size() == 4 && AllDigits(when)) {
      entry.year = Digits(when, 0, 4);
    } else {
      // A month and day followed by something that is neither a time nor a year ends the parse;
      // later words are not tried.
      return std::nullopt;
    }
    // Only a leading d or D in the permissions word marks a folder, so a link entry (l) counts as
    // a file.
    entry.is_folder = !words[0].empty() && (words[0][0] == 'd' || words[0][0] == 'D');
    entry.name = std::string(line.substr(starts[i + 3]));
    return entry;
  }
  return std::nullopt;
}

}  // namespace vantorel
