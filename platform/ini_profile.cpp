#include "platform/ini_profile.h"

#include <sys/stat.h>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/text.h"
#include "platform/unchanged_file_cache.h"

namespace vantorel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Writers read, change and replace the whole file, so they take turns. Readers need no lock:
// a write replaces the file by a rename, so a reader sees the old file or the new one whole.
std::mutex g_write_mutex;
std::atomic<bool> g_flush_to_disk{true};

enum class LineKind { Other, Section, Key };

struct Line {
  std::size_t begin = 0;        // first byte of the line
  std::size_t content_end = 0;  // before its CR LF or LF
  std::size_t end = 0;          // after its line break (== content_end on a last line without one)
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
  std::size_t equals = 0;  // offset of '=' in a key line
};

struct Parsed {
  std::vector<Line> lines;
  std::string_view eol = "\r\n";  // the file's own line break, for lines we add
};

Parsed Parse(std::string_view text) {
  Parsed out;
  bool eol_known = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    const std::size_t lf = text.find('\n', pos);
    line.end = lf == std::string_view::npos ? text.size() : lf + 1;
    line.content_end = lf == std::string_view::npos ? text.size() : lf;
    if (line.content_end > line.begin && text[line.content_end - 1] == '\r') --line.content_end;
    if (!eol_known && lf != std::string_view::npos) {
      out.eol = line.content_end < lf ? "\r\n" : "\n";
      eol_known = true;
    }
    std::size_t start = line.begin;
    if (start == 0 && text.starts_with(kUtf8Bom)) start = kUtf8Bom.size();
    std::string_view content = text.substr(start, line.content_end - start);
    const std::string_view trimmed = TrimSpacesAndTabs(content);
    if (trimmed.starts_with('[') && trimmed.find(']') != std::string_view::npos) {
      line.kind = LineKind::Section;
      line.name = TrimSpacesAndTabs(trimmed.substr(1, trimmed.rfind(']') - 1));
    } else if (!trimmed.starts_with(';')) {
      const std::size_t eq = content.find('=');
      if (eq != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.name = TrimSpacesAndTabs(content.substr(0, eq));
        line.value = TrimSpacesAndTabs(content.substr(eq + 1));
        line.equals = start + eq;
      }
    }
    out.lines.push_back(line);
    pos = line.end;
  }
  return out;
}

// Index range [first, last) of the lines of the first section named `section`; first is
// the header line. nullopt when there is no such section.
struct SectionRange {
  std::size_t header = 0;
  std::size_t last = 0;
};

std::optional<SectionRange> FindSection(const Parsed& parsed, std::string_view section) {
  const std::string_view wanted = TrimSpacesAndTabs(section);
  for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
    const Line& line = parsed.lines[i];
    if (line.kind != LineKind::Section || !EqualsIgnoreCase(line.name, wanted)) continue;
    std::size_t j = i + 1;
    while (j < parsed.lines.size() && parsed.lines[j].kind != LineKind::Section) ++j;
    return SectionRange{i, j};
  }
  return std::nullopt;
}

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// Index of the first key line named `key` in the section, or kNoLine.
std::size_t FindKey(const Parsed& parsed, const SectionRange& range, std::string_view key) {
  const std::string_view wanted = TrimSpacesAndTabs(key);
  for (std::size_t i = range.header + 1; i < range.last; ++i) {
    const Line& line = parsed.lines[i];
    if (line.kind == LineKind::Key && EqualsIgnoreCase(line.name, wanted)) return i;
  }
  return kNoLine;
}

// ---- Reading through a kept, indexed copy of the file --------------------------------------
// The settings file is read key by key at start and the language file text by text; a kept
// copy of an unchanged file answers each read without reading and parsing it again.

struct NoCaseHash {
  std::size_t operator()(std::string_view text) const {
    std::size_t h = 1469598103934665603ull;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(AsciiLowerChar(c))) * 1099511628211ull;
    return h;
  }
};
struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};
template <typename Value>
using NoCaseMap = std::unordered_map<std::string_view, Value, NoCaseHash, NoCaseEqual>;

// What the reads need of a file, as the line-by-line lookups above would find it: the first
// section of each name, and in it the first line of each key. Views point into `bytes`.
struct IniIndex {
  struct Section {
    std::string_view name;
    std::vector<std::string_view> key_order;  // first spelling of each named key, in file order
    NoCaseMap<std::string_view> values;       // trimmed value of the first line of each key
  };

  explicit IniIndex(std::string text) : bytes(std::move(text)) {
    const Parsed parsed = Parse(bytes);
    Section* current = nullptr;  // null outside a section, and in a repeated one
    for (const Line& line : parsed.lines) {
      if (line.kind == LineKind::Section) {
        current = nullptr;
        if (by_name.contains(line.name)) continue;
        by_name.emplace(line.name, sections.size());
        sections.push_back(Section{line.name, {}, {}});
        current = &sections.back();
      } else if (line.kind == LineKind::Key && current != nullptr) {
        if (current->values.emplace(line.name, line.value).second && !line.name.empty()) {
          current->key_order.push_back(line.name);
        }
      }
    }
  }

  const Section* Find(std::string_view section) const {
    const auto it = by_name.find(TrimSpacesAndTabs(section));
    return it == by_name.end() ? nullptr : &sections[it->second];
  }

  const std::string bytes;
  std::vector<Section> sections;  // first section of each name, in file order
  NoCaseMap<std::size_t> by_name;
};

// A few files are read this way (the settings, the current language, one being previewed);
// a kept copy never holds more than a file's size twice over.
UnchangedFileCache<IniIndex> g_read_cache(8, kMaxIniFileBytes * 2);

std::shared_ptr<const IniIndex> IndexOf(const std::string& file) {
  // Every write of this program (atomic replace or removal) drops the kept copy of that file.
  static const bool observing = [] {
    AddFileReplacedObserver([](const std::string& path) { g_read_cache.Forget(path); });
    return true;
  }();
  (void)observing;
  return g_read_cache.Get(file, kMaxIniFileBytes,
                          [](std::string bytes) { return std::make_shared<const IniIndex>(std::move(bytes)); });
}

std::string CapValue(std::string_view value) { return std::string(CutToUtf8Boundary(value, kIniValueCap)); }

// A line break or NUL inside a value would end the line early and could plant keys or
// sections of its own; the profile functions only ever read the first line back anyway.
std::string_view FirstLineOf(std::string_view value) {
  const std::size_t stop = value.find_first_of(std::string_view("\r\n\0", 3));
  return stop == std::string_view::npos ? value : value.substr(0, stop);
}

// A value is written as it reads back: capped like a read, and a quoted value with its
// quotes outside the cap, so a damaged storm name cannot grow the file without bound.
std::string CapWrittenValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    std::string quoted = "\"";
    quoted.append(CutToUtf8Boundary(value.substr(1, value.size() - 2), kIniValueCap));
    quoted.push_back('"');
    return quoted;
  }
  return std::string(CutToUtf8Boundary(value, kIniValueCap));
}

// A name that would not read back as itself (empty, or a line that parses as something else).
bool ValidName(std::string_view name, std::string_view forbidden) {
  const std::string_view trimmed = TrimSpacesAndTabs(name);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
  return name.find_first_of(forbidden) == std::string_view::npos;
}

// Reads the file for a change. Missing reads as empty; a file that exists but cannot be read
// (a folder, too large, no permission) must not be replaced by a fresh one.
std::optional<std::string> ReadForWrite(const std::string& file) {
  if (auto bytes = ReadWholeFile(file, kMaxIniFileBytes)) return bytes;
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT) return std::string();
  return std::nullopt;
}

// Ends the text's last line before a line is added after it. A last line ending in a lone CR
// gets just the LF, or the CR would become part of that line's value.
void EndLine(std::string& text, std::string_view eol) {
  if (text.empty() || text.back() == '\n') return;
  text.append(text.back() == '\r' ? std::string_view("\n") : eol);
}

bool ValidChange(std::string_view section, std::string_view key) {
  return ValidName(section, std::string_view("]\r\n\0", 4)) && ValidName(key, std::string_view("=\r\n\0", 4));
}

// One write on the file's text in memory: `key` in [section] set to `value`, or deleted when
// there is no value. False when the text stays as it was (a key to delete that is missing).
bool ApplyChange(std::string& text, std::string_view section, std::string_view key,
                 const std::optional<std::string>& value) {
  const Parsed parsed = Parse(text);
  const auto range = FindSection(parsed, section);
  const std::size_t index = range ? FindKey(parsed, *range, key) : kNoLine;

  if (!value) {
    if (index == kNoLine) return false;  // nothing to delete
    // Removing a last line that had no line break leaves the one before it ending in one; fine.
    const Line& line = parsed.lines[index];
    text.erase(line.begin, line.end - line.begin);
    return true;
  }

  const std::string new_value = CapWrittenValue(FirstLineOf(*value));
  std::string out;
  out.reserve(text.size() + key.size() + new_value.size() + section.size() + 8);
  if (index != kNoLine) {
    // Keep the line up to and including its "=", so the key keeps its spelling and layout.
    const Line& line = parsed.lines[index];
    out.append(text, 0, line.equals + 1);
    out.append(new_value);
    out.append(text, line.content_end);
  } else if (range) {
    const std::string new_line = std::string(TrimSpacesAndTabs(key)) + "=" + new_value;
    // After the last non-blank line of the section, so blank lines before the next section stay.
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->last; ++i) {
      const Line& line = parsed.lines[i];
      const std::string_view content = std::string_view(text).substr(line.begin, line.content_end - line.begin);
      if (!TrimSpacesAndTabs(content).empty()) after = i;
    }
    const Line& line = parsed.lines[after];
    out.append(text, 0, line.end);
    EndLine(out, parsed.eol);  // the file's last line may have no line break
    out.append(new_line).append(parsed.eol);
    out.append(text, line.end);
  } else {
    out = text;
    if (out != kUtf8Bom) EndLine(out, parsed.eol);
    out.append("[").append(TrimSpacesAndTabs(section)).append("]").append(parsed.eol);
    out.append(TrimSpacesAndTabs(key)).append("=").append(new_value).append(parsed.eol);
  }
  text = std::move(out);
  return true;
}

// Tests make a chosen replacement fail (a disk that fills half-way): the n-th from the
// moment it is set, counted down to 0; 0 fails none.
std::atomic<int> g_replaces_before_failure{0};

bool Replace(const std::string& file, const std::string& bytes) {
  int left = g_replaces_before_failure.load();
  while (left > 0 && !g_replaces_before_failure.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 1) return false;
  // The settings file must survive a power cut right after a change, so every profile write
  // goes to disk before it counts as done.
  return WriteFileAtomic(file, bytes, g_flush_to_disk.load());
}

}  // namespace

std::string IniRead(const std::string& file, std::string_view section, std::string_view key,
                    std::string_view default_value) {
  const std::shared_ptr<const IniIndex> index = IndexOf(file);
  const IniIndex::Section* found = index ? index->Find(section) : nullptr;
  if (found == nullptr) return CapValue(default_value);
  const auto it = found->values.find(TrimSpacesAndTabs(key));
  if (it == found->values.end()) return CapValue(default_value);
  std::string_view value = it->second;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return CapValue(value);
}

bool IniWrite(const std::string& file, std::string_view section, std::string_view key,
              std::optional<std::string_view> value) {
  return IniWriteAll(file, {IniChange{std::string(section), std::string(key),
                                      value ? std::optional<std::string>(*value) : std::nullopt}});
}

bool IniWriteAll(const std::string& file, const std::vector<IniChange>& changes) {
  for (const IniChange& change : changes) {
    if (!ValidChange(change.section, change.key)) return false;
  }
  std::lock_guard lock(g_write_mutex);
  const std::optional<std::string> read = ReadForWrite(file);
  if (!read) return false;
  std::string text = *read;
  bool changed = false;
  for (const IniChange& change : changes) {
    changed |= ApplyChange(text, change.section, change.key, change.value);
  }
  // Deleting keys that are not there leaves the file as it is, untouched.
  return !changed || Replace(file, text);
}

bool IniDeleteSection(const std::string& file, std::string_view section) {
  if (!ValidName(section, std::string_view("]\r\n\0", 4))) return false;
  std::lock_guard lock(g_write_mutex);
  const std::optional<std::string> read = ReadForWrite(file);
  if (!read) return false;
  const Parsed parsed = Parse(*read);
  const auto range = FindSection(parsed, section);
  if (!range) return true;
  std::size_t from = parsed.lines[range->header].begin;
  // A byte-order mark in front of the first header stays at the start of the file.
  if (from == 0 && read->starts_with(kUtf8Bom)) from = kUtf8Bom.size();
  const std::size_t to = range->last < parsed.lines.size() ? parsed.lines[range->last].begin : read->size();
  return Replace(file, read->substr(0, from) + read->substr(to));
}

std::vector<std::string> IniSectionKeys(const std::string& file, std::string_view section) {
  std::vector<std::string> keys;
  const std::shared_ptr<const IniIndex> index = IndexOf(file);
  const IniIndex::Section* found = index ? index->Find(section) : nullptr;
  if (found == nullptr) return keys;
  keys.assign(found->key_order.begin(), found->key_order.end());
  return keys;
}

std::vector<std::string> IniSectionNames(const std::string& file) {
  std::vector<std::string> names;
  const std::shared_ptr<const IniIndex> index = IndexOf(file);
  if (!index) return names;
  for (const IniIndex::Section& section : index->sections) names.emplace_back(section.name);
  return names;
}

bool IniFileTooLarge(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         static_cast<unsigned long long>(st.st_size) > kMaxIniFileBytes;
}

void SetIniFlushToDisk(bool on) { g_flush_to_disk.store(on); }

void FailNthIniReplace(int n) { g_replaces_before_failure.store(n > 0 ? n : 0); }

}  // namespace vantorel
