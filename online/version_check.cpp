/*
 * Checks for a newer program version. The update host is read from the settings, an INI file is
 * fetched from a fixed path on it, and its NewVer section is read into UpdateInfo.
 * MakeVersionCheckReport turns that into a message, and ShowVersionCheckReport shows it and may
 * open the download page. VersionCheckWorker runs the fetch on its own thread, one check at a
 * time. It calls the delivery callback on that worker thread unless it was stopped first.
 */
#include "online/version_check.h"

#include <utility>

#include "online/internet_client.h"
#include "online/online_texts.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/input_limits.h"
#include "platform/text.h"
#include "state/language.h"
#include "state/settings.h"

namespace vantorel {

namespace {

constexpr std::string_view kUpdatePath = "/Download/Vantorel/";
constexpr std::string_view kUpdateIniName = "Vantorel.ini";
constexpr std::string_view kSection = "NewVer";

}  // namespace

bool IsValidWebHost(std::string_view host) {
  const std::size_t colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  // The name part runs up to the first colon. It must be 1-253 bytes long, must not start with "."
  // or "-", and every byte must pass IsHostCharacter.
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') return false;
  for (const char c : name) {
    if (!IsHostCharacter(c)) return false;
  }
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  // A port is checked only as one to five digits.
  return !port.empty() && port.size() <= 5 && AllDigits(port);
}

std::string UpdateHost() {
  const std::string host = TrimText(ReadSetting("Update", "Host", kDefaultUpdateHost));
  // The setting is trimmed first; an empty or refused host falls back to the default.
  return IsValidWebHost(host) ? host : std::string(kDefaultUpdateHost);
}

std::string DefaultDownloadUrl(std::string_view host) {
  return "https://" + std::string(host) + std::string(kUpdatePath);
}

std::string UpdateIniUrl(std::string_view host) { return DefaultDownloadUrl(host) + std::string(kUpdateIniName); }

std::string BreakTagsToLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Each "<br>", in any case, becomes CRLF: "a<BR>b" gives "a\r\nb".
    if (StartsWithIgnoreCase(text.substr(i), "<br>")) {
      out += "\r\n";
      i += 4;
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool IsOpenableWebUrl(std::string_view url) {
  if (!StartsWithIgnoreCase(url, "http://") && !StartsWithIgnoreCase(url, "https://")) return false;
  return IsFetchableUrl(std::string(url));
}

UpdateInfo ParseUpdateIni(std::string_view ini_text, std::string_view host) {
  UpdateInfo info;
  const std::string default_url = DefaultDownloadUrl(host);
  // The default address is set first, so every early return still carries a page to open. The
  // empty version marks failure for MakeVersionCheckReport.
  info.download_url = default_url;
  if (ini_text.empty() || ini_text.size() > kMaxUpdateIniBytes) return info;
  // Read through the profile layer, so the server's INI gets exactly the rules of our own.
  const std::string file = MakePrivateTempFile(".ini");
  if (file.empty()) return info;
  if (WriteFileAtomic(file, ini_text)) {
    info.version = IniRead(file, kSection, "Ver", "");
    info.text = BreakTagsToLineBreaks(IniRead(file, kSection, "Text", ""));
    // The size is read as a number and truncated.
    info.size_bytes = TruncToInt64(ReadNumber(IniRead(file, kSection, "Size", "")));
    info.updated = IniRead(file, kSection, "Updated", "");
    // Only a web page is ever opened: file:, javascript:, ftp: and the like get the maker's page.
    const std::string url = TrimText(IniRead(file, kSection, "DownloadURL", default_url));
    if (IsOpenableWebUrl(url)) info.download_url = url;
  }
  // The temporary file is removed whether or not the write succeeded.
  RemoveFile(file);
  return info;
}

UpdateInfo FetchUpdateInfo(const std::string& host, const std::atomic<bool>* cancel) {
  const TransferResult result = HttpGet(UpdateIniUrl(host), cancel);
  // A failed fetch is parsed as empty text, which yields the default address and an empty version.
  if (!result.ok()) return ParseUpdateIni("", host);
  return ParseUpdateIni(result.body, host);
}

VersionCheckReport MakeVersionCheckReport(const UpdateInfo& info, const std::string& program_version) {
  VersionCheckReport report;
  MessageRequest& m = report.message;
  // A failed fetch is never "current", even if the own version text were empty too.
  if (!info.version.empty() && info.version == program_version) {
    report.outcome = VersionCheckOutcome::kCurrent;
    m.text = TranslateFormat("main.currently_latest",
                             "当前已是最新版本。\r\n\r\n当前版本号：%s（%s）\r\n当前版本的更新内容：\r\n%s",
                             {program_version, info.updated, info.text});
    m.caption = OnlineText("main.currently_latest.title", "检查新版本");
    m.icon = MsgIcon::Information;
  } else if (info.version.empty()) {
    report.outcome = VersionCheckOutcome::kFailed;
    m.text =
        TranslateFormat("main.check_new_failed", "获取最新版本信息失败！\r\n\r\n当前版本号：%s", {program_version});
    m.caption = OnlineText("main.check_new_failed.title", "检查新版本");
    m.icon = MsgIcon::Warning;
  } else {
    report.outcome = VersionCheckOutcome::kNewVersion;
    // Bytes are divided by 1048576: 5242880 bytes shows as 5.00 MB.
    const double megabytes = static_cast<double>(info.size_bytes) / 1048576.0;
    m.text = TranslateFormat("main.having_new",
                             "检查到最新版本！\r\n\r\n最新版本号：%s（%s）\r\n文件大小：%.2f MB\r\n更新内容：\r\n%s"
                             "\r\n\r\n单击“确认”可打开下载地址：\r\n%s\r\n当前版本号：%s",
                             {info.version, info.updated, megabytes, info.text, info.download_url, program_version});
    m.caption = OnlineText("main.having_new.title", "检查新版本");
    m.icon = MsgIcon::Information;
    m.buttons = MsgButtons::OkCancel;
    report.url_on_ok = info.download_url;
  }
  return report;
}

VersionCheckOutcome ShowVersionCheckReport(const VersionCheckReport& report) {
  // The missing-library notice comes only before the failed message.
  if (report.outcome == VersionCheckOutcome::kFailed) TellIfInternetLibraryMissing();
  const MsgResult answer = Svc().MessageBox(report.message);
  // The address was checked when it was read; checked again here, as this is where it leaves us.
  if (report.outcome == VersionCheckOutcome::kNewVersion && answer == MsgResult::Ok &&
      IsOpenableWebUrl(report.url_on_ok)) {
    Svc().OpenDocument(report.url_on_ok);
  }
  return report.outcome;
}

std::string MainTitleText() { return OnlineText("main.title", "Kestrava"); }

std::string CheckingNewTitleText() {
  return MainTitleText() + " - " + OnlineText("main.checking_new_title", "正在检查新版本 ..");
}

std::string CheckingNewCaption() { return OnlineText("main.checking_new", "&C.正在检查新版本 .."); }

std::string CheckNewCaptionAfterCheck() { return OnlineText("main.menu.setting.check_new", "&C.检查新版本"); }

// Stop cancels and joins, so no worker outlives the object that its lambda points into.
VersionCheckWorker::~VersionCheckWorker() { Stop(); }

bool VersionCheckWorker::Start(std::string host, std::function<void(UpdateInfo)> deliver) {
  // While a check runs, a second Start is refused.
  if (running_.load()) return false;
  // A finished check may still be leaving its thread.
  if (thread_.joinable()) thread_.join();
  cancel_.store(false);
  running_.store(true);
  thread_ = std::thread([this, host = std::move(host), deliver = std::move(deliver)] {
    UpdateInfo info = FetchUpdateInfo(host, &cancel_);
    const bool stopped = cancel_.load();
    // running_ is cleared before delivery, so the callback sees the worker as idle.
    running_.store(false);
    if (!stopped && deliver) deliver(std::move(info));
  });
  return true;
}

// Stop blocks until the fetch returns. When the cancel comes after the worker has already read the
// flag, the delivery still runs, and the join waits for it.
void VersionCheckWorker::Stop() {
  cancel_.store(true);
  if (thread_.joinable()) thread_.join();
  running_.store(false);
}

}  // namespace vantorel
