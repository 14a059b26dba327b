#include "state/language.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/ini_quoting.h"
#include "platform/program_folder.h"
#include "platform/text.h"
#include "state/settings.h"

namespace vantorel {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";
// The INI read's default when a key is missing: CR LF cannot be the value of an INI line.
constexpr std::string_view kMissingMarker = "\r\n";

struct LanguageState {
  std::string name{kDefaultLanguage};
  std::string charset{kUtf8};
};

std::mutex g_language_mutex;
LanguageState g_language;

LanguageState CurrentLanguage() {
  std::lock_guard<std::mutex> lock(g_language_mutex);
  return g_language;
}

bool IsCharsetName(std::string_view charset) {
  if (charset.empty() || charset.size() > 64) return false;
  for (const char c : charset) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

std::string LanguageName() { return CurrentLanguage().name; }
std::string LanguageCharset() { return CurrentLanguage().charset; }

bool IsLanguageStem(std::string_view stem) {
  if (stem.empty() || stem == kDefaultLanguage) return false;
  if (stem.find("..") != std::string_view::npos) return false;
  for (const char c : stem) {
    const auto u = static_cast<unsigned char>(c);
    // What a Windows file name cannot hold, plus both path separators and control characters.
    if (u < 0x20 || c == '/' || c == '\\' || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' ||
        c == '*') {
      return false;
    }
  }
  return true;
}

std::string LanguageFilePath(std::string_view stem) {
  if (!IsLanguageStem(stem)) return {};
  std::string relative = "Language/";
  relative.append(stem);
  relative += ".lang";
  return ProgramPath(relative);
}

bool SetLanguage(std::string_view name, std::string_view charset) {
  if (name != kDefaultLanguage && !IsLanguageStem(name)) return false;
  std::lock_guard<std::mutex> lock(g_language_mutex);
  g_language.name.assign(name);
  g_language.charset.assign(name == kDefaultLanguage ? kUtf8 : charset);
  return true;
}

std::string LanguageFileCharset(std::string_view stem) {
  const std::string file = LanguageFilePath(stem);
  if (file.empty()) return std::string(kUtf8);
  return IniRead(file, "type", "charset", kUtf8);
}

void LoadLanguageFromSettings() {
  std::string name = IniRead(SettingsPath(), "Language", "Current", kDefaultLanguage);
  if (name != kDefaultLanguage && !IsLanguageStem(name)) name = std::string(kDefaultLanguage);
  SetLanguage(name, LanguageFileCharset(name));
}

bool SaveLanguageChoice(std::string_view name) {
  // Written first: a choice the settings file did not take changes nothing, so the texts shown
  // never differ from what the next start will use without the user having been told.
  if (name == kDefaultLanguage) {
    if (!IniWrite(SettingsPath(), "Language", "Current", std::nullopt)) return false;
    SetLanguage(name, kUtf8);
    return true;
  }
  if (!IsLanguageStem(name)) return false;
  if (!IniWrite(SettingsPath(), "Language", "Current", QuotedIniValue(name))) return false;
  SetLanguage(name, LanguageFileCharset(name));
  return true;
}

bool LanguageFileExists() {
  const std::string file = LanguageFilePath(LanguageName());
  return !file.empty() && FileExists(file);
}

std::optional<std::string> ConvertToUtf8(std::string_view bytes, std::string_view charset, bool drop_incomplete_tail) {
  if (!IsCharsetName(charset)) return std::nullopt;
  const std::string from(charset);
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

  std::string out;
  out.resize(bytes.size() * 2 + 16);
  // iconv takes a non-const input pointer but never writes through it.
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  std::size_t used = 0;
  bool ok = true;
  bool flushing = false;
  for (;;) {
    char* out_ptr = out.data() + used;
    std::size_t out_left = out.size() - used;
    // The last round (null input) writes any shift sequence a stateful charset still owes.
    const std::size_t result =
        flushing ? iconv(cd, nullptr, nullptr, &out_ptr, &out_left) : iconv(cd, &in, &in_left, &out_ptr, &out_left);
    used = static_cast<std::size_t>(out_ptr - out.data());
    if (result != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      flushing = true;
      continue;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    if (errno == EINVAL && drop_incomplete_tail && !flushing) {
      // A character cut off at the end: drop it and finish.
      flushing = true;
      continue;
    }
    ok = false;
    break;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(used);
  return out;
}

std::string ExpandLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string Translate(std::string_view key, std::optional<std::string_view> default_text, const TextSource& source) {
  // One consistent copy of the language, whatever the user-interface thread does meanwhile.
  const LanguageState current = CurrentLanguage();
  const std::string& language = source.language ? *source.language : current.name;
  const std::string& charset = source.charset ? *source.charset : current.charset;
  const std::string_view section = source.section ? std::string_view(*source.section) : "language";

  std::optional<std::string> text;
  const std::string file = LanguageFilePath(language);
  if (!file.empty()) {
    const std::string raw = IniRead(file, section, key, kMissingMarker);
    if (raw != kMissingMarker) {
      // A value at the read cap may have lost the end of its last character; anything shorter is whole.
      const bool maybe_cut = raw.size() + 4 > kIniValueCap;
      text = ConvertToUtf8(raw, charset, maybe_cut);
    }
  }
  if (!text) {
    if (default_text) {
      text = std::string(*default_text);
    } else {
      text = "MISSING::" + language + "." + std::string(key);
    }
  }
  return ExpandLineBreaks(*text);
}

std::string Translate(std::string_view key) { return Translate(key, std::nullopt, TextSource{}); }

std::string Translate(std::string_view key, std::string_view default_text) {
  return Translate(key, std::optional<std::string_view>(default_text), TextSource{});
}

std::string TranslateFormat(std::string_view key, std::string_view default_text, const std::vector<FormatArg>& args) {
  return SafeFormat(Translate(key, default_text), ExpandLineBreaks(default_text), args);
}

}  // namespace vantorel
