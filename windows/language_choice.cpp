#include "windows/language_choice.h"

#include <optional>
#include <string_view>

#include "platform/file_io.h"
#include "platform/file_search.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "state/language.h"

namespace vantorel {

namespace {

constexpr std::string_view kLangSuffix = ".lang";

// A [type] key of a language file, without a default.
std::string TypeText(const std::string& stem, const std::string& charset, std::string_view key) {
  return Translate(key, std::nullopt, TextSource{stem, charset, std::string("type")});
}

bool IsDefault(const LanguageListItem& item) { return item.stem == kDefaultLanguage; }

}  // namespace

std::vector<LanguageListItem> LanguageListItems() {
  std::vector<LanguageListItem> items;
  items.push_back(
      {std::string(kDefaultLanguage), TranslateFormat("language.default_language", "%s - 简体中文 (Simplified Chinese)",
                                                      {std::string(kDefaultLanguage)})});
  // A name no longer than ".lang" would leave an empty stem, so it is skipped. Example: "x.lang"
  // is kept with stem "x".
  for (const std::string& name : FindFilesInFolder(ProgramPath("Language"), "*.lang")) {
    if (name.size() <= kLangSuffix.size()) continue;
    const std::string stem = name.substr(0, name.size() - kLangSuffix.size());
    // Only what the language layer would read back: a refused stem, or a name whose ending
    // differs in case from the one it opens, is left out.
    if (!IsLanguageStem(stem) || LanguageFilePath(stem) != ProgramPath("Language/" + name)) continue;
    const std::string charset = LanguageFileCharset(stem);
    std::string text = stem + " - " + TypeText(stem, charset, "name") + " (" + TypeText(stem, charset, "english") +
                       ") by " + TypeText(stem, charset, "developer") + ", " + TypeText(stem, charset, "date") +
                       " -> " + TypeText(stem, charset, "description");
    items.push_back({stem, std::move(text)});
  }
  return items;
}

// The search starts at 1, so the default item is found only through the fallback to 0. That
// fallback also covers a current language with no listed file.
std::size_t CurrentLanguageIndex(const std::vector<LanguageListItem>& items) {
  const std::string current = LanguageName();
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].stem == current) return i;
  }
  return 0;
}

// For the built-in texts, the "language.none" text serves as both the example and the charset.
LanguageSample LanguageSampleFor(const LanguageListItem& item) {
  LanguageSample sample;
  sample.description = item.text;
  std::string charset;
  if (IsDefault(item)) {
    sample.example = Translate("language.none", "无");
    charset = sample.example;
  } else {
    charset = LanguageFileCharset(item.stem);
    sample.example = TypeText(item.stem, charset, "example");
  }
  sample.charset_line = TranslateFormat("language.charset", "使用编码：%s", {charset});
  return sample;
}

// The texts are applied only after SaveLanguageChoice succeeds, so a decline or a failed write
// leaves the running language as it was.
LanguageSaveOutcome SaveLanguageFromWindow(const LanguageListItem& item, const std::function<void()>& apply_texts) {
  if (ShowMessage(TranslateFormat("language.save_confirm", "确定将语言更改为“%s”？", {item.stem}),
                  Translate("language.save_confirm.title", "更改语言"), MsgButtons::YesNo,
                  MsgIcon::Question) != MsgResult::Yes) {
    return LanguageSaveOutcome::kDeclined;
  }
  if (!SaveLanguageChoice(item.stem)) {
    ShowMessage(Translate("language.save_failed", "无法将语言设置写入“Settings.ini”，语言未更改。"),
                Translate("language.save_failed.title", "更改语言"), MsgButtons::Ok, MsgIcon::Error);
    return LanguageSaveOutcome::kFailed;
  }
  if (apply_texts) apply_texts();
  ShowMessage(Translate("language.saved", "语言已更改。\\n部分文本可能需要重启程序或重新打开窗口后生效。"),
              Translate("language.saved.title", "更改语言"), MsgButtons::Ok, MsgIcon::Information);
  return LanguageSaveOutcome::kSaved;
}

}  // namespace vantorel
