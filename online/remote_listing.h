#pragma once
// The list of best-track ("b-deck") files a remote source holds: an FTP folder, an HTTP or
// HTTPS directory page, or the maker's mirror page. Window-free: the b-deck window passes
// the DAT source and a cancel flag, gets the items and a status, and shows them.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// A calendar date-time as a listing reports it (no zone conversion).
struct ListingTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto operator<=>(const ListingTime&) const = default;
};

// The FTP file-name pattern of b-deck files.
inline constexpr std::string_view kBdeckPattern = "b????????.???";
// The maker's name marks the mirror page.
inline constexpr std::string_view kMirrorMark = "Orbenwick";

enum class ListingStatus {
  kListed,     // items hold the new list (possibly empty: a page without matching files)
  kNoContent,  // nothing could be listed: the window shows ShowNoContentMessage
  kCancelled,  // the user cancelled; the list keeps what it had
};

struct ListingResult {
  ListingStatus status = ListingStatus::kNoContent;
  std::vector<std::string> items;  // "bwp012023.dat - 2023-09-15 12:00"
  // Whether the window's list is replaced by `items`. A failed FTP listing keeps the old
  // list; a failed page fetch empties it.
  bool replace_list = false;
};

// Lists the DAT source. Safe to run on a worker thread: it touches no window and no shared
// state. Names that are not a b-deck name (see IsSafeBdeckFileName) are left out.
ListingResult ListRemoteBdeckFiles(const std::string& source, const std::atomic<bool>* cancel = nullptr);

// Parsers of the two page kinds, on the body bytes.
std::vector<std::string> ParseDirectoryPage(std::string_view body);
std::vector<std::string> ParseMirrorPage(std::string_view body);

// host[:port] -> host; and the port after the first ":" (default when there is none).
std::string UrlHost(std::string_view host_and_port);
int UrlPort(std::string_view host_and_port, int default_port = 21);

// An ftp:// address split as the listing and the FTP download split it: the host and port
// run from after "ftp://" to the first "/", the path is the rest from that "/" on.
struct FtpAddress {
  std::string host;
  int port = 21;
  std::string path;  // starts with "/", never empty
};
FtpAddress SplitFtpAddress(std::string_view source);
// ftp://host:port/path/ for libcurl; "" when the host or port cannot make an address.
std::string FtpFolderUrl(const FtpAddress& address);

// Sorts `times` (descending or ascending; equal times keep their order) and moves the
// parallel lists along; a list whose length differs from the times' is left alone.
void SortByListingTime(std::vector<ListingTime>& times, bool descending, std::vector<int>* attributes,
                       std::vector<std::string>* names);

// Mask bits: 1 year, 2 month, 4 day, 8 hour, 16 minute, 32 second; every part from the
// lowest to the highest bit set is written. ("-", " ", ":", 17) gives YYYY-MM-DD hh:mm.
std::string FormatListingTime(const ListingTime& time, std::string_view date_sep, std::string_view middle_sep,
                              std::string_view time_sep, int mask = 33);

// Case-insensitive match with "?" (one byte) and "*" (any run).
// Not one with MatchesPattern (platform/file_search.h): here "?" takes one byte of a server's
// name, there a whole UTF-8 character of a local file name.
bool MatchesFilePattern(std::string_view name, std::string_view pattern);

// Checks before a remote name becomes a file name or a URL.
bool IsValidStormId(std::string_view id);         // ^[A-Za-z]{2}[0-9]{6}$
bool IsValidFileExtension(std::string_view ext);  // ^[A-Za-z0-9]{3}$
bool IsSafeBdeckFileName(std::string_view name);  // "b" + storm id + "." + extension

// The message that nothing could be listed from `source`, after the notice of a libcurl that
// could not be loaded when it is still due (TellIfInternetLibraryMissing); silent in the
// automatic cycle. Call on the user-interface thread.
void ShowNoContentMessage(const std::string& source);

}  // namespace vantorel
