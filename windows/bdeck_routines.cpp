/*
 * Reads and writes the b-deck window's stored sources and refresh choice, keeps the file listing
 * in a cache file, picks storm fields and listing times out of listing items, and runs one
 * automatic-update position. RunBdeckAutomaticSlot ties the rest together: it loads the cached
 * listing, refreshes it from the remote source only at slot 1, takes the item at the slot and goes
 * on only when its listing time is recent on the local clock, then downloads the track and after
 * it the forecast. Every transfer goes through RunTransfer, which uses the caller's runner or runs
 * the work in place. Globals' slot, first-open flag and stop request are shared with the window.
 */
#include "windows/bdeck_routines.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "online/remote_sources.h"
#include "platform/civil_date.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/settings.h"

namespace vantorel {
namespace {

// Reads a run of 1..max digits at `pos`; false when there is none.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t min_digits, std::size_t max_digits, int& out) {
  // Reads at most max_digits; when fewer than min_digits are found, neither pos nor out is
  // changed, so the caller can stop at the failure point.
  std::size_t n = 0;
  int value = 0;
  while (pos + n < text.size() && n < max_digits && IsDigit(text[pos + n]))
    value = value * 10 + (text[pos + n++] - '0');
  if (n < min_digits) return false;
  pos += n;
  out = value;
  return true;
}

// Consumes exactly one expected character and advances pos; anything else leaves pos unchanged.
bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// " hh:mm" or " hh:mm:ss" to the end of the text (the seconds do not count).
bool ReadClock(std::string_view text, std::size_t pos, int& hour, int& minute) {
  // pos is taken by value, so the caller's position is not moved; " 6:05" gives 6 and 5, while "
  // 06:5" fails because the minutes need two digits.
  int second = 0;
  if (!Expect(text, pos, ' ') || !ReadDigits(text, pos, 1, 2, hour) || !Expect(text, pos, ':') ||
      !ReadDigits(text, pos, 2, 2, minute)) {
    return false;
  }
  // Anything after the minutes must be a full ":ss"; trailing text of any other kind fails the pos
  // == text.size() test.
  if (pos < text.size() && (!Expect(text, pos, ':') || !ReadDigits(text, pos, 2, 2, second))) return false;
  return pos == text.size() && hour < 24 && minute < 60 && second < 60;
}

void RunTransfer(const TransferRunner& run, const TransferWork& work) {
  // With a runner, the runner decides where the work runs and supplies its cancel flag.
  if (run) {
    run(work);
    return;
  }
  // Without one, the work runs on this thread with a flag that is never set, so it cannot be
  // cancelled; the flag lives only for this call.
  const std::atomic<bool> never{false};
  work(&never);
}

}  // namespace

std::string ReadDatSource() { return ReadSetting("ZAV", "HTTP1", DefaultDatSources().front()); }
std::string ReadFstSource() { return ReadSetting("ZAV", "HTTP2", DefaultFstSources().front()); }

void WriteSources(const std::string& dat_source, const std::string& fst_source) {
  WriteQuotedSetting("ZAV", "HTTP1", dat_source);
  WriteQuotedSetting("ZAV", "HTTP2", fst_source);
}

// The stored text is read as a number and truncated, so "2.7" gives choice 2.
int ReadAutoRefreshChoice() { return TruncToInt(ReadNumber(ReadSetting("Action", "b-deckAutoUpdate", "0"))); }

void WriteAutoRefreshChoice(int choice) { WriteSetting("Action", "b-deckAutoUpdate", std::to_string(choice)); }

// Choice 1 refreshes on every open, choice 2 only on the first open, and any other value never.
bool RefreshOnOpen(int choice, bool first_open) { return choice == 1 || (choice == 2 && first_open); }

std::vector<std::string> LoadListingCache() {
  // A missing, unreadable or oversized cache gives an empty listing rather than a failure.
  const std::optional<std::string> text = ReadWholeFile(ProgramPath(kListingCacheFile), kMaxListingCacheBytes);
  if (!text) return {};
  return SplitText(*text, "\r\n");
}

bool SaveListingCache(const std::vector<std::string>& items) {
  std::string text;
  // Each item is written followed by CR LF, the separator LoadListingCache splits on.
  for (const std::string& item : items) text += item + "\r\n";
  return WriteFileAtomic(ProgramPath(kListingCacheFile), text);
}

StormOfItem ReadStormOfItem(std::string_view item) {
  // A field that starts past the end of the item is empty; one that runs past the end is cut short
  // by substr.
  const auto part = [item](std::size_t from, std::size_t count) {
    return from < item.size() ? std::string(item.substr(from, count)) : std::string();
  };
  // The id is the eight characters from position 1, and the extension the three from position 10.
  return StormOfItem{part(1, 8), part(10, 3)};
}

std::string ListedNameFor(std::string_view item, std::string_view id, std::string_view extension) {
  const StormOfItem storm = ReadStormOfItem(item);
  // The listed name is the item's first 13 characters, given only when the item really holds the
  // storm being asked for.
  if (item.size() < 13 || storm.id != id || storm.extension != extension) return {};
  return std::string(item.substr(0, 13));
}

std::string ListingTimeText(std::string_view item) {
  const std::size_t dash = item.find(" - ");
  if (dash == std::string_view::npos) return {};
  // Seventeen characters after " - ", the length of "17-Sep-2023 06:05"; a shorter remainder is
  // taken as it is.
  return std::string(item.substr(dash + 3, 17));
}

std::optional<WallMinutes> ParseListingTime(std::string_view text, double dat_zone_hours, double local_zone_hours) {
  text = TrimView(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  std::size_t pos = 0;
  // A dash at position 1 or 2 means the day comes first; a year-first text has its first dash at
  // position 4.
  if (text.size() >= 3 && IsDigit(text[0]) && (text[1] == '-' || text[2] == '-')) {
    // DD-Mon-YYYY hh:mm
    if (!ReadDigits(text, pos, 1, 2, day) || !Expect(text, pos, '-') || pos + 3 > text.size()) return std::nullopt;
    month = MonthOfAbbreviation(text.substr(pos, 3));
    pos += 3;
    if (month == 0 || !Expect(text, pos, '-') || !ReadDigits(text, pos, 4, 4, year)) return std::nullopt;
  } else {
    // YYYY-MM-DD hh:mm
    if (!ReadDigits(text, pos, 4, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 1, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 1, 2, day)) {
      return std::nullopt;
    }
  }
  if (!IsValidDate(year, month, day) || !ReadClock(text, pos, hour, minute)) return std::nullopt;
  // A zone box may hold any number: the shift is kept within a few thousand years.
  const std::int64_t shift = std::clamp<std::int64_t>(TruncToInt64((local_zone_hours - dat_zone_hours) * 60.0),
                                                      -std::int64_t{1} << 40, std::int64_t{1} << 40);
  return DaysFromCivil(year, month, day) * 1440 + hour * 60 + minute + shift;
}

WallMinutes LocalClockMinutes() {
  const std::time_t now = static_cast<std::time_t>(Svc().WallClockSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  // 1900LL makes the year sum 64-bit, and the count uses the same day and minute base as
  // ParseListingTime, so the two values can be subtracted.
  return DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) * 1440 + local.tm_hour * 60 +
         local.tm_min;
}

bool IsRecentListing(std::optional<WallMinutes> listed, WallMinutes now) {
  if (!listed) return false;
  const std::int64_t apart = now - *listed;
  // A listing whose time could not be read is never recent; otherwise it must lie strictly within
  // the window on either side of now.
  return apart > -kRecentListingMinutes && apart < kRecentListingMinutes;
}

ListingStatus ListRemoteAutomatic(const std::string& dat_source, std::vector<std::string>& items,
                                  const TransferRunner& run) {
  ListingResult result;
  RunTransfer(run, [&](const std::atomic<bool>* cancel) { result = ListRemoteBdeckFiles(dat_source, cancel); });
  // A cancelled listing returns before the item list is touched, so the cached list stays as it
  // was.
  if (result.status == ListingStatus::kCancelled) return result.status;
  if (result.replace_list) items = std::move(result.items);
  if (result.status == ListingStatus::kNoContent) ShowNoContentMessage(dat_source);
  return result.status;
}

DownloadResult LoadBdeckAutomatic(DownloadRequest request, const TransferRunner& run) {
  DownloadResult result;
  RunTransfer(run, [&](const std::atomic<bool>* cancel) {
    request.cancel = cancel;
    result = DownloadBdeckTrack(request);
  });
  // Runs on every status, cancelled included; the forecast load below has no such step.
  FinishBdeckLoad(result);
  return result;
}

DownloadResult LoadForecastAutomatic(DownloadRequest request, const TransferRunner& run) {
  DownloadResult result;
  RunTransfer(run, [&](const std::atomic<bool>* cancel) {
    request.cancel = cancel;
    result = DownloadForecastTrack(request);
  });
  return result;
}

namespace {

// A close of the program or the drawing-time stop cancels the transfer being waited for. One
// that comes just as a transfer ends finds nothing to cancel: the next transfer of the
// position is then not begun, or the close would wait for a whole forecast.
bool CycleEndAsked() { return ExitPending() || Globals().stop_drawing_request; }

}  // namespace

AutoSlotOutcome RunBdeckAutomaticSlot(const AutoBdeckSources& sources, const TransferRunner& run) {
  const int slot = Globals().auto_update_slot;
  // The first-open flag is cleared before anything else, so a later manual open is not taken as
  // the first one.
  Globals().bdeck_first_open = false;
  std::vector<std::string> items = LoadListingCache();
  AutoSlotOutcome outcome = AutoSlotOutcome::kNoItem;
  // Only slot 1 refreshes the listing; later slots use the list that slot 1 left in the cache.
  const bool cancelled = slot == 1 && ListRemoteAutomatic(sources.dat_source, items, run) == ListingStatus::kCancelled;
  if (cancelled) {
    outcome = AutoSlotOutcome::kCancelled;
  } else if (slot >= 1 && static_cast<std::size_t>(slot) <= items.size()) {
    const std::string& item = items[static_cast<std::size_t>(slot) - 1];
    const StormOfItem storm = ReadStormOfItem(item);
    const std::optional<WallMinutes> listed =
        ParseListingTime(ListingTimeText(item), sources.dat_zone_hours, sources.local_zone_hours);
    if (!IsRecentListing(listed, LocalClockMinutes())) {
      outcome = AutoSlotOutcome::kNotRecent;
    } else if (CycleEndAsked()) {
      outcome = AutoSlotOutcome::kCancelled;
    } else {
      DownloadRequest request;
      request.source = sources.dat_source;
      request.storm_id = storm.id;
      request.extension = storm.extension;
      request.listed_name = ListedNameFor(item, storm.id, storm.extension);
      request.radii_mode = RadiiModeFromOptions();
      // Set before the downloads, so a failed but uncancelled download still reports kLoaded.
      outcome = AutoSlotOutcome::kLoaded;
      if (LoadBdeckAutomatic(request, run).status == DownloadStatus::kCancelled || CycleEndAsked()) {
        outcome = AutoSlotOutcome::kCancelled;
      } else {
        // The same request is reused with only the source changed, so the forecast asks for the
        // same id, extension and listed name.
        request.source = sources.fst_source;
        if (LoadForecastAutomatic(request, run).status == DownloadStatus::kCancelled)
          outcome = AutoSlotOutcome::kCancelled;
      }
    }
  }
  // What the window's close writes.
  SaveListingCache(items);
  WriteSources(sources.dat_source, sources.fst_source);
  return outcome;
}

}  // namespace vantorel
