#pragma once
// Keeps what a file was parsed into while the file stays the same. Every lookup still opens
// the file and compares its stamp (device, inode, size, modification and change time to the
// nanosecond), so a lookup returns what parsing the file now would return; only the reading
// and parsing of an unchanged file is saved. Safe to use from several threads at once.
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

template <typename Parsed>
class UnchangedFileCache {
 public:
  using Parse = std::function<std::shared_ptr<const Parsed>(std::string bytes)>;

  // At most `max_files` files and about `max_total_bytes` of their bytes are kept; the least
  // recently used goes first (the newest is always kept).
  UnchangedFileCache(std::size_t max_files, std::size_t max_total_bytes)
      : max_files_(max_files), max_total_bytes_(max_total_bytes) {}

  // The parsed file at `path`; null when ReadWholeFile(path, max_file_bytes) would give nothing.
  std::shared_ptr<const Parsed> Get(const std::string& path, std::size_t max_file_bytes, const Parse& parse) {
    FileStamp known;
    std::shared_ptr<const Parsed> kept;
    std::uint64_t forgets_before = 0;
    {
      std::lock_guard lock(mutex_);
      forgets_before = forgets_;
      if (Entry* entry = Find(path)) {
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
    const std::size_t size = read.bytes->size();
    std::shared_ptr<const Parsed> parsed = parse(std::move(*read.bytes));
    std::lock_guard lock(mutex_);
    // A write of this program since the lookup began may have replaced what was just read.
    if (forgets_ == forgets_before) Store(path, read.stamp, parsed, size);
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
    std::shared_ptr<const Parsed> parsed;
    std::size_t bytes = 0;
    std::uint64_t last_use = 0;
  };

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

  void Store(const std::string& path, const FileStamp& stamp, std::shared_ptr<const Parsed> parsed,
             std::size_t bytes) {
    Entry* entry = Find(path);
    if (entry == nullptr) {
      entries_.push_back(Entry{path, {}, {}, 0, 0});
      entry = &entries_.back();
    }
    entry->stamp = stamp;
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
  std::uint64_t uses_ = 0;
  std::uint64_t forgets_ = 0;
};

}  // namespace vantorel
