#include "online/remote_listing.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <type_traits>

#include "online/internet_client.h"
#include "online/online_texts.h"
#include "platform/civil_date.h"
#include "platform/safe_format.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"

namespace vantorel {
namespace {

// The name is read from this opening's last byte on, so the "b" counts as the first of the 13 name
// bytes.
constexpr std::string_view kLinkOpening = "<a href=\"b";         // 10 bytes, ends at the b
constexpr std::string_view kRightCell = "<td align=\"right\">";  // 18 bytes
constexpr std::string_view kFileNames = "var FN = new Array(";
constexpr std::string_view kFileTimes = "var LM = new Array(";
// 1 ("b") + 8 (storm id) + 1 (".") + 3 (extension) = 13.
constexpr std::size_t kBdeckNameLength = 13;
// 13 + 3 + 16 = 32, as in "bwp012023.dat - 2023-09-15 12:00".
constexpr std::size_t kTimedItemLength = 32;  // name + " - " + YYYY-MM-DD hh:mm

// Mask 17 sets the year and minute bits, so year through minute are written and seconds are
// dropped.
std::string ItemOf(const std::string& name, const ListingTime& time) {
  return name + " - " + FormatListingTime(time, "-", " ", ":", 17);
}

// A year below 100 is refused, as are times outside 0-23 hours, 0-59 minutes and 0-59 seconds.
bool IsValidDateTime(const ListingTime& t) {
  if (t.year < 100 || !IsValidDate(t.year, t.month, t.day)) return false;
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

// Reads "YYYY-MM-DD[ hh:mm[:ss]]" (also with "/" between the date parts), the form the
// mirror page writes its times in. Anything else gives false.
bool ReadDateTime(std::string_view text, ListingTime& out) {
  text = TrimView(text);
  int numbers[6] = {0, 0, 0, 0, 0, 0};
  int count = 0;
  std::size_t i = 0;
  // Each run of up to five digits is one number. The separator after it must be "-" or "/" after
  // the first two numbers, " " or "T" after the third, and ":" after later ones. So "2023-09-15
  // 12:00" gives 2023, 9, 15, 12, 0 and a count of 5. A run of six digits fails, because its sixth
  // digit is read where a separator belongs.
  while (i < text.size() && count < 6) {
    if (!IsDigit(text[i])) return false;
    int value = 0;
    int digits = 0;
    while (i < text.size() && IsDigit(text[i]) && digits < 5) value = value * 10 + (text[i++] - '0'), ++digits;
    numbers[count++] = value;
    if (i >= text.size()) break;
    const char sep = text[i];
    const bool fits = count < 3 ? (sep == '-' || sep == '/') : count == 3 ? (sep == ' ' || sep == 'T') : sep == ':';
    if (!fits) return false;
    ++i;
  }
  // Only a date (3 numbers), a date with hh:mm (5) or one with seconds (6) is taken. A trailing
  // separator or any text left after six numbers gives false.
  if (i < text.size() || (count != 3 && count != 5 && count != 6)) return false;
  ListingTime t{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
  if (!IsValidDateTime(t)) return false;
  out = t;
  return true;
}

// The text between `opening` and the next ");" on the line, or false.
bool EnclosedList(std::string_view line, std::string_view opening, std::string_view& inside) {
  const std::size_t start = line.find(opening);
  if (start == std::string_view::npos) return false;
  const std::size_t end = line.find(");", start);
  if (end == std::string_view::npos) return false;
  const std::size_t from = start + opening.size();
  inside = from <= end ? line.substr(from, end - from) : std::string_view{};
  return true;
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '"') out += c;
  }
  return out;
}

// A mirror item passes when its name is a b-deck name and it is the name alone or the
// name with its time.
bool IsSafeMirrorItem(const std::string& item) {
  if (item.size() < kBdeckNameLength || !IsSafeBdeckFileName(std::string_view(item).substr(0, kBdeckNameLength)))
    return false;
  // The name alone, or the name followed by " - ". What comes after the separator is not looked at
  // here.
  return item.size() == kBdeckNameLength || item.compare(kBdeckNameLength, 3, " - ") == 0;
}

// A source whose address cannot be built, or whose listing fails, keeps kNoContent with
// replace_list false, so the window keeps its old list. Folders travel through the sort as
// attribute bit 16 and are dropped only afterwards.
ListingResult ListFtpFolder(const std::string& source, const std::atomic<bool>* cancel) {
  ListingResult result;
  const std::string url = FtpFolderUrl(SplitFtpAddress(source));
  if (url.empty()) return result;
  FtpListResult listing = FtpListFolder(url, cancel);
  if (listing.status == TransferStatus::kCancelled) {
    result.status = ListingStatus::kCancelled;
    return result;
  }
  if (!listing.ok()) return result;
  std::vector<ListingTime> times;
  std::vector<int> attributes;
  std::vector<std::string> names;
  for (const FtpEntry& entry : listing.entries) {
    if (!MatchesFilePattern(entry.name, kBdeckPattern)) continue;
    times.push_back({entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second});
    attributes.push_back(entry.is_folder ? 16 : 0);
    names.push_back(entry.name);
  }
  // A folder with no name that matches the pattern gives kNoContent, not an empty kListed list.
  if (names.empty()) return result;
  SortByListingTime(times, true, &attributes, &names);
  result.status = ListingStatus::kListed;
  result.replace_list = true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The pattern takes any byte for "?", so the strict name check runs again here. A kListed
    // result can therefore still come back with no items.
    if ((attributes[i] & 16) != 0 || !IsSafeBdeckFileName(names[i])) continue;
    result.items.push_back(ItemOf(names[i], times[i]));
  }
  return result;
}

}  // namespace

ListingResult ListRemoteBdeckFiles(const std::string& source, const std::atomic<bool>* cancel) {
  // The scheme is tested without regard to case; every other source is fetched over HTTP(S).
  if (StartsWithIgnoreCase(source, "ftp://")) {
    return ListFtpFolder(source, cancel);
  }
  ListingResult result;
  const TransferResult page = HttpGet(source, cancel);
  if (page.status == TransferStatus::kCancelled) {
    result.status = ListingStatus::kCancelled;
    return result;
  }
  // From here the list is emptied, as a failed fetch (an empty body) shows.
  result.replace_list = true;
  // An empty body keeps kNoContent, but replace_list is already true, so the window's list is
  // emptied.
  if (page.body.empty()) return result;
  result.status = ListingStatus::kListed;
  result.items =
      page.body.find(kMirrorMark) != std::string::npos ? ParseMirrorPage(page.body) : ParseDirectoryPage(page.body);
  return result;
}

// A line yields an item only when it holds both a link whose target starts with "b" and a
// right-aligned cell.
std::vector<std::string> ParseDirectoryPage(std::string_view body) {
  std::vector<std::string> items;
  for (const std::string_view line : SplitView(body, "\n")) {
    const std::size_t link = line.find(kLinkOpening);
    if (link == std::string_view::npos) continue;
    const std::size_t cell = line.find(kRightCell);
    if (cell == std::string_view::npos) continue;
    // Near the line's end, substr gives fewer than 13 bytes; the size test in IsSafeBdeckFileName
    // refuses those.
    const std::string_view name = line.substr(link + kLinkOpening.size() - 1, kBdeckNameLength);
    if (!IsSafeBdeckFileName(name)) continue;
    // The 17 bytes after the cell opening are copied as they stand (fewer at the line's end) and
    // are not read as a date.
    const std::string_view time = line.substr(cell + kRightCell.size(), 17);
    items.push_back(std::string(name) + " - " + std::string(time));
  }
  return items;
}

// Lines holding the FN array append names. Each line holding the LM array pairs its times by
// position with items counted from the start of the whole list, then filters the list.
std::vector<std::string> ParseMirrorPage(std::string_view body) {
  // A deque, so the items a time line changes (always the first ones) are filtered without
  // moving the rest: every line costs its own length, never the length of the list.
  std::deque<std::string> items;
  std::size_t checked = 0;  // items[0, checked) passed the filter and have not changed since
  // A kept item starts with b or B and is exactly 32 bytes long, a name plus one time. A name
  // whose time could not be read stays at 13 bytes and goes.
  const auto fails = [](const std::string& item) {
    return item.empty() || (item[0] != 'b' && item[0] != 'B') || item.size() != kTimedItemLength;
  };
  for (const std::string_view line : SplitView(body, "\n")) {
    std::string_view inside;
    if (EnclosedList(line, kFileNames, inside)) {
      for (const std::string_view element : SplitView(inside, ",")) items.push_back(WithoutQuotes(element));
    } else if (EnclosedList(line, kFileTimes, inside)) {
      const std::vector<std::string_view> elements = SplitView(inside, ",");
      // The two arrays may differ in length: a time without a name is ignored.
      const std::size_t timed = std::min(elements.size(), items.size());
      for (std::size_t j = 0; j < timed; ++j) {
        ListingTime time;
        // A time that ReadDateTime refuses leaves its name untimed, so the filter below drops it.
        if (ReadDateTime(WithoutQuotes(elements[j]), time))
          items[j] += " - " + FormatListingTime(time, "-", " ", ":", 17);
      }
      // Every item that is not a whole timed item goes, keeping the order of the rest. Only the
      // items just timed and those added since the last filter can fail.
      std::vector<std::string> kept_head;
      for (std::size_t j = 0; j < timed; ++j) {
        if (!fails(items[j])) kept_head.push_back(std::move(items[j]));
      }
      // Items in [timed, checked) passed the last filter and have not been touched since. For
      // example, with checked 5 and timed 3, only items from index 5 on are tested.
      const std::size_t tail_from = std::max(timed, checked);
      const auto tail = std::remove_if(items.begin() + static_cast<std::ptrdiff_t>(tail_from), items.end(), fails);
      items.erase(tail, items.end());
      // The head is cut off and its survivors are pushed back in reverse. For example, kept A and
      // C give push_front(C), then push_front(A), which keeps A, C in their order.
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(timed));
      for (auto it = kept_head.rbegin(); it != kept_head.rend(); ++it) items.push_front(std::move(*it));
      checked = items.size();
    }
  }
  // Names appended after the last time line were never length-filtered. IsSafeMirrorItem lets them
  // through as bare names.
  std::vector<std::string> out;
  out.reserve(items.size());
  for (std::string& item : items) {
    if (IsSafeMirrorItem(item)) out.push_back(std::move(item));
  }
  return out;
}

// The text before the first colon, or the whole text when there is no colon: "host:2121" gives
// "host".
std::string UrlHost(std::string_view host_and_port) {
  const std::size_t colon = host_and_port.find(':');
  return std::string(colon == std::string_view::npos ? host_and_port : host_and_port.substr(0, colon));
}

int UrlPort(std::string_view host_and_port, int default_port) {
  const std::size_t colon = host_and_port.find(':');
  if (colon == std::string_view::npos) return default_port;
  // Whatever ReadNumber makes of the text after the colon is truncated to int. FtpFolderUrl later
  // refuses ports outside 1-65535.
  return TruncToInt(ReadNumber(host_and_port.substr(colon + 1)));
}

FtpAddress SplitFtpAddress(std::string_view source) {
  FtpAddress address;
  const std::string_view rest = source.size() > 6 ? source.substr(6) : std::string_view{};
  const std::size_t slash = rest.find('/');
  const std::string_view host_and_port = rest.substr(0, slash);
  address.host = UrlHost(host_and_port);
  address.port = UrlPort(host_and_port, 21);
  address.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  return address;
}

std::string FtpFolderUrl(const FtpAddress& address) {
  if (address.host.empty() || address.port < 1 || address.port > 65535) return "";
  for (const char c : address.host) {
    if (!IsHostCharacter(c)) return "";
  }
  std::string url = "ftp://" + address.host + ":" + std::to_string(address.port) + address.path;
  // The trailing "/" makes libcurl treat the address as a folder to list, not as a file to fetch.
  if (url.back() != '/') url += '/';
  return IsFetchableUrl(url) ? url : "";
}

void SortByListingTime(std::vector<ListingTime>& times, bool descending, std::vector<int>* attributes,
                       std::vector<std::string>* names) {
  // Sorts an order of positions, then moves every list along it: n log n for any listing size.
  std::vector<std::size_t> order(times.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // ListingTime compares year, month, day, hour, minute and second in that order. With times [15
  // Sep, 16 Sep] sorted descending, the order is [1, 0].
  std::stable_sort(order.begin(), order.end(), [&times, descending](std::size_t a, std::size_t b) {
    return descending ? times[a] > times[b] : times[a] < times[b];
  });
  const auto apply = [&order](auto& list) {
    if (list.size() != order.size()) return;  // a list that does not run parallel is left alone
    std::remove_reference_t<decltype(list)> moved;
    moved.reserve(list.size());
    for (const std::size_t from : order) moved.push_back(std::move(list[from]));
    list = std::move(moved);
  };
  // The times themselves are reordered as well.
  apply(times);
  if (attributes != nullptr) apply(*attributes);
  if (names != nullptr) apply(*names);
}

std::string FormatListingTime(const ListingTime& time, std::string_view date_sep, std::string_view middle_sep,
                              std::string_view time_sep, int mask) {
  const int values[6] = {time.year, time.month, time.day, time.hour, time.minute, time.second};
  int lowest = -1;
  int highest = -1;
  // Only the lowest and highest set bits matter; parts between them are written even when their
  // bits are clear. Mask 33 writes all six parts, mask 17 writes year through minute, and mask 0
  // gives "".
  for (int bit = 0; bit < 6; ++bit) {
    if ((mask & (1 << bit)) == 0) continue;
    if (lowest < 0) lowest = bit;
    highest = bit;
  }
  std::string text;
  if (lowest < 0) return text;
  for (int part = lowest; part <= highest; ++part) {
    // date_sep goes before month and day, middle_sep before hour, and time_sep before minute and
    // second. The year is padded to 4 digits, every other part to 2.
    if (part > lowest) text += part <= 2 ? date_sep : part == 3 ? middle_sep : time_sep;
    text += ZeroPad(values[part], part == 0 ? 4 : 2);
  }
  return text;
}

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with one back-track point for "*".
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) { return AsciiLowerChar(a) == AsciiLowerChar(b); };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool IsValidStormId(std::string_view id) {
  if (id.size() != 8 || !IsLetter(id[0]) || !IsLetter(id[1])) return false;
  for (std::size_t i = 2; i < 8; ++i) {
    if (!IsDigit(id[i])) return false;
  }
  return true;
}

bool IsValidFileExtension(std::string_view ext) {
  if (ext.size() != 3) return false;
  for (const char c : ext) {
    if (!IsLetter(c) && !IsDigit(c)) return false;
  }
  return true;
}

bool IsSafeBdeckFileName(std::string_view name) {
  // The size is tested first, so the fixed offsets never run past the end. "Bwp042024.DAT" passes.
  return name.size() == kBdeckNameLength && (name[0] == 'b' || name[0] == 'B') && IsValidStormId(name.substr(1, 8)) &&
         name[9] == '.' && IsValidFileExtension(name.substr(10, 3));
}

void ShowNoContentMessage(const std::string& source) {
  // A nonzero auto_update_slot means the automatic cycle is running, which stays silent.
  if (Globals().auto_update_slot != 0) return;
  TellIfInternetLibraryMissing();
  constexpr std::string_view kText = "获取 %s 的内容失败，或者此目录当前没有匹配的文件。";
  // The source fills the single %s. The built-in text is handed over as well as the looked-up one.
  const std::string text = SafeFormat(OnlineText("btk.no_content", kText), kText, {source});
  ShowMessage(text, OnlineText("btk.no_content.title", "列表获取失败"), MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace vantorel
