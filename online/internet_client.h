#pragma once
// The program's Internet client on libcurl: one HTTP GET and the FTP operations the
// listing and the downloads need. Every transfer uses its own easy handle; FTP transfers
// take turns, so at most one FTP connection exists at a time. Only http, https and ftp
// addresses are fetched, redirects stay within http/https (and within https for an https
// address: never a downgrade), TLS is always verified, every transfer has a deadline.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_limits.h"
#include "platform/text.h"

namespace vantorel {

// Limits of every transfer. The defaults suit real servers; tests shorten the time-outs
// and point ca_file at their own test CA (verification itself is never switched off).
struct InternetSettings {
  long connect_timeout_ms = 30000;
  long low_speed_bytes_per_second = 1;  // below this for low_speed_seconds ends the transfer
  long low_speed_seconds = 60;
  // The whole transfer, connect included, ends after this: a server that trickles a few bytes
  // a second stays above the low-speed limit for ever otherwise.
  long overall_timeout_ms = 600000;
  std::size_t body_cap_bytes = kMaxDownloadBodyBytes;  // a larger body is a failed transfer
  std::string ca_file;                                 // extra trust anchors (tests); empty = system store
};

// The settings used by transfers that start from now on.
InternetSettings CurrentInternetSettings();
void SetInternetSettings(const InternetSettings& settings);

// libcurl's global initialisation, once for the program's life (called by every transfer).
void InitInternet();

// On the user-interface thread, where a transfer's result is taken up: when libcurl could not
// be loaded, tells the user so once per run, with the loader's reason, before the caller's own
// message. Silent while auto_update_slot is not 0 (the cycle shows no boxes and keeps no
// log); the notice then waits for the first failed transfer the user starts.
void TellIfInternetLibraryMissing();

enum class TransferStatus {
  kOk,
  kRefusedUrl,  // not an http/https/ftp address, or one with blanks or control characters
  kFailed,      // connect, TLS, time-out, deadline, dropped connection, refused redirect...
  kHttpError,   // status 400 or above: the body is dropped
  kTooLarge,    // the body passed the cap
  kCancelled,
};

struct TransferResult {
  TransferStatus status = TransferStatus::kFailed;
  std::string body;        // empty unless status is kOk
  long response_code = 0;  // last HTTP or FTP reply code libcurl saw
  std::string error;       // libcurl's explanation, for logs and tests
  bool ok() const { return status == TransferStatus::kOk; }
};

// Whether the address is one the client fetches: http://, https:// or ftp:// (any case),
// a host, and no blanks or control characters anywhere.
bool IsFetchableUrl(const std::string& url);

// The characters a host name may hold here: ASCII letters and digits, '.' and '-'.
constexpr bool IsHostCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '-'; }

// One GET over HTTP/1.0 with the agent text, "Accept: */*" and the no-cache headers;
// https over TLS with verification. A redirect from https to http is refused (kFailed). `cancel` (may be null) stops
// the transfer within a second.
TransferResult HttpGet(const std::string& url, const std::atomic<bool>* cancel = nullptr);

// An FTP folder entry as the server reports it. Times are taken as the server gives them
// (MLSD: UTC), without any zone conversion.
struct FtpEntry {
  std::string name;
  bool is_folder = false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct FtpListResult {
  TransferStatus status = TransferStatus::kFailed;
  std::vector<FtpEntry> entries;
  bool used_mlsd = false;
  std::string error;
  bool ok() const { return status == TransferStatus::kOk; }
};

// Lists an FTP folder (anonymous, passive): MLSD first, LIST when the server refuses MLSD.
// `folder_url` is ftp://host:port/path/ and should end in "/".
FtpListResult FtpListFolder(const std::string& folder_url, const std::atomic<bool>* cancel = nullptr);

// Fetches one file of an FTP folder (anonymous, passive, binary) into memory.
TransferResult FtpGetFile(const std::string& file_url, const std::atomic<bool>* cancel = nullptr);

// Ends the FTP transfer under way, if any (the window's cancel and its closing use it).
void FtpDisconnect();

// Parsers of the two listing forms, exposed for tests. A line that does not parse gives nullopt.
std::optional<FtpEntry> ParseMlsdLine(std::string_view line);
// `current_year` resolves the year of Unix lines that show a time instead of a year.
std::optional<FtpEntry> ParseListLine(std::string_view line, int current_year, int current_month);

}  // namespace vantorel
