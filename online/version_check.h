#pragma once
// The new-version check: fetches the update INI from the maker's web host, compares its
// version text with program_version and tells the user. Window-free: the fetch runs on a
// worker (VersionCheckWorker), the report on the user-interface thread through Svc().
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/services.h"

namespace vantorel {

// The maker's web host when "Settings.ini" names none.
inline constexpr std::string_view kDefaultUpdateHost = "www.vantorel.invalid";

// "Settings.ini" [Update] "Host": the web host that serves the update INI, as host or
// host:port. A value that is no such name gives the default. User-interface thread only.
std::string UpdateHost();
// Letters, digits, "." and "-" (starting with a letter or digit), at most 253 characters,
// optionally ":" and a port of 1 to 5 digits.
bool IsValidWebHost(std::string_view host);

// "https://" + host + "/Download/Vantorel/Vantorel.ini" and the download page beside it.
std::string UpdateIniUrl(std::string_view host);
std::string DefaultDownloadUrl(std::string_view host);

// What the update INI says, section "NewVer".
struct UpdateInfo {
  std::string version;          // "Ver"; empty when the fetch failed or the key is missing
  std::string text;             // every "<br>" already a line break (CR LF)
  std::int64_t size_bytes = 0;  // "Size"
  std::string updated;          // shown unchanged
  std::string download_url;     // or the default page when missing or not http/https
};

// Reads the update INI text through the profile layer (its rules: missing keys read as their
// defaults, one pair of quotes stripped). `host` makes the default download page.
UpdateInfo ParseUpdateIni(std::string_view ini_text, std::string_view host);

// One HTTP GET of the update INI and its reading. Worker-safe: touches no shared state.
// Any failure (no connection, error page, cancel, oversized body) gives an empty version.
UpdateInfo FetchUpdateInfo(const std::string& host, const std::atomic<bool>* cancel = nullptr);

// Every "<br>", in any letter case, becomes CR LF.
std::string BreakTagsToLineBreaks(std::string_view text);

// Whether an address from the network may be opened in the browser: http:// or https://
// (any case), a host, no blanks or control characters.
bool IsOpenableWebUrl(std::string_view url);

enum class VersionCheckOutcome { kCurrent, kFailed, kNewVersion };

// The message the check ends with, and on OK the page to open (kNewVersion only).
struct VersionCheckReport {
  VersionCheckOutcome outcome = VersionCheckOutcome::kFailed;
  MessageRequest message;
  std::string url_on_ok;
};
VersionCheckReport MakeVersionCheckReport(const UpdateInfo& info, const std::string& program_version);

// User-interface thread: shows the report's box and, on OK of a new version, opens its page.
// A failed check's box follows the notice of a libcurl that could not be loaded when it is due.
VersionCheckOutcome ShowVersionCheckReport(const VersionCheckReport& report);

// The texts the main window shows around a check.
std::string MainTitleText();              // "main.title"
std::string CheckingNewTitleText();       // "main.title" + " - " + "main.checking_new_title"
std::string CheckingNewCaption();         // "main.checking_new"
std::string CheckNewCaptionAfterCheck();  // "main.menu.setting.check_new"

// Runs FetchUpdateInfo on its own thread. `deliver` is called on that thread with the result,
// unless the check was stopped first. Stop (also the destructor) cancels the transfer and
// joins the thread.
class VersionCheckWorker {
 public:
  VersionCheckWorker() = default;
  ~VersionCheckWorker();
  VersionCheckWorker(const VersionCheckWorker&) = delete;
  VersionCheckWorker& operator=(const VersionCheckWorker&) = delete;

  // False (and nothing started) while an earlier check still runs.
  bool Start(std::string host, std::function<void(UpdateInfo)> deliver);
  void Stop();
  bool Running() const { return running_.load(); }

 private:
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> running_{false};
};

}  // namespace vantorel
