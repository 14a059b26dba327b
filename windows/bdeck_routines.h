#pragma once
// What the b-deck window does without a widget: its settings ([ZAV] "HTTP1"/"HTTP2",
// [Action] "b-deckAutoUpdate"), the listing cache "EMCdata.txt", reading storm ids and times
// from list items, the 720-minute rule, and the window's automatic mode, which the automatic
// update cycle runs once per listing position without showing any window.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/remote_download.h"
#include "online/remote_listing.h"

namespace vantorel {

// ---- Settings ------------------------------------------------------------------------------

// The DAT and FST sources the window opens with: [ZAV] "HTTP1" and "HTTP2", by default the
// first item of each source box.
std::string ReadDatSource();
std::string ReadFstSource();
// Written when the window closes, each in double quotes.
void WriteSources(const std::string& dat_source, const std::string& fst_source);

// The refresh choice: 0 never, 1 at every opening, 2 at the first opening after the program
// started. [Action] "b-deckAutoUpdate" read as an integer (default "0"); written as the index.
int ReadAutoRefreshChoice();
void WriteAutoRefreshChoice(int choice);
// Whether an opening in normal use refreshes the list at once.
bool RefreshOnOpen(int choice, bool first_open);

// ---- The listing cache "EMCdata.txt" --------------------------------------------------------

inline constexpr std::string_view kListingCacheFile = "EMCdata.txt";
// The list as the window left it: the file split at CR LF (a final CR LF adds no item).
// A missing, unreadable or oversized file gives an empty list.
std::vector<std::string> LoadListingCache();
// Every item followed by CR LF, replacing the file; an empty list writes an empty file.
bool SaveListingCache(const std::vector<std::string>& items);

// ---- List items -----------------------------------------------------------------------------

// The id and extension boxes a selected item fills: characters 2 to 9 and 11 to 13 (fewer
// when the item is shorter).
struct StormOfItem {
  std::string id;
  std::string extension;
};
StormOfItem ReadStormOfItem(std::string_view item);
// The file name as the item lists it (its first 13 characters) while the id and extension
// boxes still hold what the item put there; otherwise empty.
std::string ListedNameFor(std::string_view item, std::string_view id, std::string_view extension);
// The 17 characters after the first " - " of an item (fewer when it ends sooner).
std::string ListingTimeText(std::string_view item);

// ---- Times ----------------------------------------------------------------------------------

// Minutes since 1970-01-01 00:00 of a calendar without zones (local wall-clock minutes).
using WallMinutes = std::int64_t;

// A listing time as local time: "DD-Mon-YYYY hh:mm" (web directory pages, month names in any
// case) or "YYYY-MM-DD hh:mm" (FTP and mirror items), blanks around it ignored, moved by
// (local zone - DAT zone) hours truncated to whole minutes. nullopt for anything else.
std::optional<WallMinutes> ParseListingTime(std::string_view text, double dat_zone_hours, double local_zone_hours);
// Now on the computer's local clock (Svc()'s wall clock in the system's zone), whole minutes.
WallMinutes LocalClockMinutes();
// The automatic mode loads an item listed less than 720 whole minutes from now (either side).
inline constexpr std::int64_t kRecentListingMinutes = 720;
bool IsRecentListing(std::optional<WallMinutes> listed, WallMinutes now);

// ---- The automatic mode ---------------------------------------------------------------------

// Runs one transfer (`work`, given a cancel flag) and returns when it has ended. The program
// runs it on a worker while the user-interface thread keeps handling events
// (RunTransferWaiting in windows/ui/bdeck_transfer_wait.h); empty: `work` runs right here.
using TransferWork = std::function<void(const std::atomic<bool>* cancel)>;
using TransferRunner = std::function<void(const TransferWork& work)>;

struct AutoBdeckSources {
  std::string dat_source;  // the automatic-update window's source boxes
  std::string fst_source;
  double dat_zone_hours = 0;  // zone of the listing times, hours east of UTC
  double local_zone_hours = 8;
};

enum class AutoSlotOutcome {
  kNoItem,     // the list has no item at this position (or no slot is set)
  kNotRecent,  // the item's time is unreadable or 720 minutes or more from now
  kLoaded,     // the b-deck and then the forecast were loaded (whatever they brought)
  kCancelled,  // a transfer was cancelled; what followed it was not started
};

// The b-deck window's automatic mode for listing position Globals().auto_update_slot (1..18),
// in its order: the list from "EMCdata.txt"; at position 1 the DAT source listed anew (no
// message); the item at the position read into id and extension; when its time is recent
// the b-deck loaded (current_track_file set, the id appended to LoadedBdeckIds), then the
// forecast; then, as the window's close does, "EMCdata.txt" and [ZAV] "HTTP1"/"HTTP2" written
// from the list and the sources, and bdeck_first_open cleared. User-interface thread only.
AutoSlotOutcome RunBdeckAutomaticSlot(const AutoBdeckSources& sources, const TransferRunner& run = {});

// The three steps on their own, each one transfer through `run`. The listing replaces
// `items` as the window's list would be replaced (a failed FTP listing keeps it).
ListingStatus ListRemoteAutomatic(const std::string& dat_source, std::vector<std::string>& items,
                                  const TransferRunner& run = {});
// DownloadBdeckTrack, then FinishBdeckLoad on this thread.
DownloadResult LoadBdeckAutomatic(DownloadRequest request, const TransferRunner& run = {});
DownloadResult LoadForecastAutomatic(DownloadRequest request, const TransferRunner& run = {});

}  // namespace vantorel
