#pragma once
// Keeps what a file was parsed into while the file stays the same. Every lookup still opens
// the file and compares its stamp (device, inode, size, modification and change time to the
// nanosecond), so a lookup returns what parsing the file now would return; only the reading
// and parsing of an unchanged file is saved. Safe to use from several threads at once.
//
// A stamp only tells versions apart when they were written in different ticks of the file
// system's clock (whole seconds on FAT, 4 ms on some kernels), so a copy read less than
// kRacyWindowSeconds after its file's change time is not trusted: the next lookup reads and
// parses the file again. The price: in the first 2 s after a file is written, every lookup
// reads it whole.
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_stamp.h"

namespace vantorel {

// The coarsest clock tick of the file systems in common use (FAT stamps in 2 s steps).
inline constexpr std::int64_t kRacyWindowSeconds = 2;

// The wall-clock time, as file change times are stamped.
inline timespec WallClockNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

template <typename Parsed>
class UnchangedFileCache {
 public:
  using Parse = std::function<std::shared_ptr<const Parsed>(std::string bytes)>;
  using Clock = std::function<timespec()>;

  // At most `max_files` files and about `max_total_bytes` of their bytes are kept; the least
  // recently used goes first (the newest is always kept). `now` is the clock a read's time
  // is taken from (tests put their own in its place).
  UnchangedFileCache(std::size_t max_files, std::size_t max_total_bytes, Clock now = WallClockNow)
      : max_files_(max_files), max_total_bytes_(max_total_bytes), now_(std::move(now)) {}

  // The parsed file at `path`; null when ReadWholeFile(path, max_file_bytes) would give nothing.
  std::shared_ptr<const Parsed> Get(const std::string& path, std::size_t max_file_bytes, const Parse& parse) {
    FileStamp known;
    std::shared_ptr<const Parsed> kept;
    std::uint64_t forgets_before = 0;
    {
      std::lock_guard lock(mutex_);
      forgets_before = forgets_;
      Entry* entry = Find(path);
      if (entry != nullptr && entry->trusted) {
        known = entry->stamp;
        kept = entry->parsed;
      }
    }
    StampedRead read = ReadWholeFileUnlessUnchanged(path, max_file_bytes, kept ? &known : nullptr);
    if (read.unchanged) {
      Touch(path, known);
      return kept;
    }
    if (!read.bytes) return nullptr;
    // Taken after the read: a change in the same tick as the read, or later, has a change
    // time within the window.
    const bool trusted = OutsideRacyWindow(read.stamp, now_());
    const std::size_t size = read.bytes->size();
    std::shared_ptr<const Parsed> parsed = parse(std::move(*read.bytes));
    std::lock_guard lock(mutex_);
    // A write of this program since the lookup began may have replaced what was just read.
    if (forgets_ == forgets_before) Store(path, read.stamp, trusted, parsed, size);
    return parsed;
  }

  // Drops the file (this program has just written it), and keeps nothing read before now.
  void Forget(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++forgets_;
    std::erase_if(entries_, [&](const Entry& e) { return e.path == path; });
  }

  void ForgetAll() {
    std::lock_guard lock(mutex_);
    ++forgets_;
    entries_.clear();
  }

 private:
  struct Entry {
    std::string path;
    FileStamp stamp;
    bool trusted = false;  // read long enough after the file's change time to rely on its stamp
    std::shared_ptr<const Parsed> parsed;
    std::size_t bytes = 0;
    std::uint64_t last_use = 0;
  };

  // Whether the file was changed at least kRacyWindowSeconds before `read_time`. Compared
  // without subtracting the file's time, which a damaged file system may give as anything.
  static bool OutsideRacyWindow(const FileStamp& stamp, const timespec& read_time) {
    const std::int64_t limit_s = static_cast<std::int64_t>(read_time.tv_sec) - kRacyWindowSeconds;
    if (stamp.changed_s != limit_s) return stamp.changed_s < limit_s;
    return stamp.changed_ns <= static_cast<std::int64_t>(read_time.tv_nsec);
  }

  Entry* Find(const std::string& path) {
    for (Entry& e : entries_) {
      if (e.path == path) return &e;
    }
    return nullptr;
  }

  void Touch(const std::string& path, const FileStamp& stamp) {
    std::lock_guard lock(mutex_);
    Entry* entry = Find(path);
    if (entry != nullptr && entry->stamp == stamp) entry->last_use = ++uses_;
  }

  void Store(const std::string& path, const FileStamp& stamp, bool trusted, std::shared_ptr<const Parsed> parsed,
             std::size_t bytes) {
    Entry* entry = Find(path);
    if (entry == nullptr) {
      entries_.push_back(Entry{path, {}, false, {}, 0, 0});
      entry = &entries_.back();
    }
    entry->stamp = stamp;
    entry->trusted = trusted;
    entry->parsed = std::move(parsed);
    entry->bytes = bytes;
    entry->last_use = ++uses_;
    const std::uint64_t newest = entry->last_use;
    for (;;) {
      std::size_t total = 0;
      for (const Entry& e : entries_) total += e.bytes;
      if (entries_.size() <= max_files_ && total <= max_total_bytes_) break;
      auto oldest = entries_.end();
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->last_use != newest && (oldest == entries_.end() || it->last_use < oldest->last_use)) oldest = it;
      }
      if (oldest == entries_.end()) break;
      entries_.erase(oldest);
    }
  }

  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::size_t max_files_;
  std::size_t max_total_bytes_;
  Clock now_;
  std::uint64_t uses_ = 0;
  std::uint64_t forgets_ = 0;
};

}  // namespace vantorel
