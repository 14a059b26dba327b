#pragma once
// Windows profile (INI) semantics over our own files: case-insensitive section and key
// names, first match wins, one pair of enclosing double quotes stripped on reading, a value
// capped at 10239 bytes (never splitting a UTF-8 character), a UTF-8 byte-order mark at the
// start ignored on reading and kept on writing, every other line kept byte for byte.
// Every write replaces the file atomically and reports failure. Safe to call from several
// threads at once (reads from workers while the user-interface thread writes).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_limits.h"

namespace vantorel {

inline constexpr std::size_t kIniValueCap = 10239;

// Whether `file` (links followed) is a regular file over kMaxIniFileBytes, which every read
// answers with defaults and every write leaves alone.
bool IniFileTooLarge(const std::string& file);

// The value of [section] key, or `default_value` when the file, section or key is missing.
std::string IniRead(const std::string& file, std::string_view section, std::string_view key,
                    std::string_view default_value);

// Writes [section] key=value; a new key is appended to its section, a new section to the file.
// The value is capped as a read caps it (a quoted value inside its quotes).
// With no value (nullopt) the key is deleted. Returns false when the file could not be written.
bool IniWrite(const std::string& file, std::string_view section, std::string_view key,
              std::optional<std::string_view> value);

// Several writes as one: the file is read once and replaced once, with the bytes the writes
// made one after the other would leave (keys and sections appended in the same order). Either
// every change lands or the file stays as it was. False, and nothing written, when a name is
// not valid or the file could not be written.
struct IniChange {
  std::string section;
  std::string key;
  std::optional<std::string> value;  // nullopt deletes the key
};
bool IniWriteAll(const std::string& file, const std::vector<IniChange>& changes);

// Deletes the whole section (the profile write with no key). False when the write failed.
bool IniDeleteSection(const std::string& file, std::string_view section);

// The key names of a section in file order (empty when missing).
std::vector<std::string> IniSectionKeys(const std::string& file, std::string_view section);

// The section names of the file in order.
std::vector<std::string> IniSectionNames(const std::string& file);

// Every write is flushed to disk before it counts as done (on by default). Fuzzing turns
// it off to try more files per second; the program never does.
void SetIniFlushToDisk(bool on);

// Tests only: the n-th replacement of a profile file from now on fails as a full disk would
// (counted over every file and thread); 0 fails none. The program never calls it.
void FailNthIniReplace(int n);

}  // namespace vantorel
