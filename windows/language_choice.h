#pragma once
// The language window's routines without the window: the list of language files with their
// descriptions, the sample text of a choice, and saving a choice.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vantorel {

struct LanguageListItem {
  std::string stem;  // "<default>" for the built-in texts
  std::string text;  // as the list shows it
};

// FillLanguageList's items: the built-in texts first, then every language file of the folder
// "Language" whose stem the language layer takes, in byte order of the file names. A file's
// item is "stem - name (english) by developer, date -> description" from its [type] section;
// a missing key shows as "MISSING::<stem>.<key>".
std::vector<LanguageListItem> LanguageListItems();

// The item of the current language, 0 (the built-in texts) when it is not listed.
std::size_t CurrentLanguageIndex(const std::vector<LanguageListItem>& items);

// What OnLanguageSelected shows for an item.
struct LanguageSample {
  std::string description;   // the description box: the item's text
  std::string example;       // the sample box: the file's [type] "example", or "language.none"
  std::string charset_line;  // under the sample: "language.charset" with the charset
};
LanguageSample LanguageSampleFor(const LanguageListItem& item);

enum class LanguageSaveOutcome {
  kDeclined,  // not confirmed: nothing changed
  kSaved,     // the choice is in "Settings.ini" and its texts were applied
  kFailed,    // "Settings.ini" did not take it: nothing changed, the user was told
};

// OnLanguageSaveClicked for a chosen item: asks, records the choice, runs `apply_texts` (the new
// texts to the open windows) and says it is done.
LanguageSaveOutcome SaveLanguageFromWindow(const LanguageListItem& item, const std::function<void()>& apply_texts);

}  // namespace vantorel
