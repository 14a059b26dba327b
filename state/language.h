#pragma once
// Interface texts by key from the current language file, "Language/<stem>.lang" in the program
// folder (an INI file: section "language" holds the texts in the charset named by "type"
// "charset"). The built-in texts are the language "<default>", which has no file.
// Translate runs on any thread: it reads a copy of the current language, taken under a lock,
// and every call sees the language file as it is now (the profile layer reads and parses an
// unchanged file once). Only the user-interface thread changes the language.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/safe_format.h"

namespace vantorel {

inline constexpr std::string_view kDefaultLanguage = "<default>";

// Copies of the current language stem and its file's charset ("UTF-8" for "<default>").
std::string LanguageName();
std::string LanguageCharset();

// Sets both at once (user-interface thread). A stem that could leave the "Language" folder
// or name no possible file is refused: false, and nothing changes.
bool SetLanguage(std::string_view name, std::string_view charset);

// Start-up: LanguageName() becomes "Settings.ini" [Language] "Current" (default "<default>"; a
// refused stem also gives "<default>"), LanguageCharset() that file's [type] "charset" (default
// "UTF-8").
void LoadLanguageFromSettings();

// The language window's save: records the language in "Settings.ini" (quoted), or, for
// "<default>", deletes the key, then sets it. False when the stem is refused or the settings
// file could not be written; the language then stays as it was.
bool SaveLanguageChoice(std::string_view name);

// Whether a stem names a file in the "Language" folder: not empty or "<default>", no "/", "\\" or "..",
// none of the characters a Windows file name cannot hold.
bool IsLanguageStem(std::string_view stem);

// ProgramPath("Language/<stem>.lang"); empty for a refused stem.
std::string LanguageFilePath(std::string_view stem);

// A language file's [type] "charset", "UTF-8" when it is not given or the stem is refused.
std::string LanguageFileCharset(std::string_view stem);

// Whether the current language's file exists (always false for "<default>").
bool LanguageFileExists();

// Where a text comes from; absent parts mean the current language, its charset and "language".
struct TextSource {
  std::optional<std::string> language;
  std::optional<std::string> charset;
  std::optional<std::string> section;
};

// The text of `key`: the language file's value converted to UTF-8 (an empty value counts as
// present); else `default_text`; without a default "MISSING::<language>.<key>". A value the
// charset converter cannot convert gives the default too. Every "\n" (backslash, n) becomes CR LF.
std::string Translate(std::string_view key);
std::string Translate(std::string_view key, std::string_view default_text);
std::string Translate(std::string_view key, std::optional<std::string_view> default_text, const TextSource& source);

// Translate, then fill %s/%d with `args` through SafeFormat: a translation whose placeholders
// differ from the default's is replaced by the default, so no file can crash or leak.
std::string TranslateFormat(std::string_view key, std::string_view default_text, const std::vector<FormatArg>& args);

// Converts bytes from `charset` to UTF-8 (one iconv handle per call). nullopt when the charset is
// unknown or the bytes are not valid in it. With `drop_incomplete_tail` a character cut off at
// the end is dropped instead of failing.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, std::string_view charset, bool drop_incomplete_tail);

// Replaces every two-character "\n" with CR LF.
std::string ExpandLineBreaks(std::string_view text);

}  // namespace vantorel
