/*
 * Covers the language window: LanguageListItems builds its entries after the built-in one from the
 * Language folder, LanguageSampleFor and LanguageFileCharset read a file's [type] section,
 * CurrentLanguageIndex places the current language in a list, and SaveLanguageFromWindow asks,
 * stores the choice in Settings.ini, applies it and reports. Scripted services answer and record
 * every message box, and each test works in its own temporary program folder.
 */
#include "windows/language_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

class LanguageChoiceTest : public TempProgramFolderTest {
 protected:
  // Writes Language/<stem>.lang with an optional [type] section ahead of a [language] section, so
  // a test controls exactly which type keys exist.
  void PutLanguage(const std::string& stem, const std::string& type_section) {
    Put("Language/" + stem + ".lang", type_section + "[language]\r\nmain.title=" + stem + "\r\n");
  }
  std::vector<std::string> Stems() const {
    std::vector<std::string> stems;
    for (const auto& item : LanguageListItems()) stems.push_back(item.stem);
    return stems;
  }
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

TEST_F(LanguageChoiceTest, ListIsSortedByNameAndHoldsOnlyFilesTheLanguageLayerReads) {
  const std::string type = "[type]\r\nname=N\r\nenglish=E\r\ndeveloper=D\r\ndate=2024\r\ndescription=Desc\r\n";
  // Written in an order no sort gives, so the file system's order cannot pass for a sorted one.
  for (const char* stem : {"Zulu", "alpha", "Beta", "中文", "Mid"}) PutLanguage(stem, type);
  Put("Language/Upper.LANG", type);         // opened as "Upper.lang", which is not there
  Put("Language/notes.txt", type);          // not a language file
  Put("Language/.lang", type);              // no stem
  Put("Language/a:b.lang", type);           // a stem the language layer refuses
  Put("Language/sub.lang/inner.lang", "");  // a folder, not a file
  // A link to a valid language file is still left out of the list.
  ASSERT_EQ(::symlink("Zulu.lang", Path("Language/link.lang").c_str()), 0);
  // The built-in entry leads; the rest sort byte by byte, so upper-case names come before
  // lower-case ones and the UTF-8 name comes last.
  EXPECT_EQ(Stems(), (std::vector<std::string>{"<default>", "Beta", "Mid", "Zulu", "alpha", "中文"}));
  const std::vector<LanguageListItem> items = LanguageListItems();
  EXPECT_EQ(items[0].text, "<default> - 简体中文 (Simplified Chinese)");
  // Entry text is stem - name (english) by developer, date -> description, filled from the [type]
  // keys.
  EXPECT_EQ(items[1].text, "Beta - N (E) by D, 2024 -> Desc");
}

TEST_F(LanguageChoiceTest, AFileWithoutItsTypeSectionShowsMissingPartsAndReadsAsUtf8) {
  PutLanguage("Plain", "");
  // A GBK file says so in its [type] section; the sample comes out as UTF-8.
  Put("Language/Gbk.lang",
      std::string("[type]\r\ncharset=GBK\r\nname=\xBC\xF2\xCC\xE5\r\nexample=\xC4\xE3\xBA\xC3\r\n"));
  const std::vector<LanguageListItem> items = LanguageListItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].stem, "Plain");
  // Each absent [type] key shows as MISSING::stem.key in its place.
  EXPECT_EQ(items[2].text,
            "Plain - MISSING::Plain.name (MISSING::Plain.english) by MISSING::Plain.developer, MISSING::Plain.date -> "
            "MISSING::Plain.description");
  // Without a charset key the file is read as UTF-8.
  EXPECT_EQ(LanguageFileCharset("Plain"), "UTF-8");
  const LanguageSample plain = LanguageSampleFor(items[2]);
  EXPECT_EQ(plain.description, items[2].text);
  EXPECT_EQ(plain.example, "MISSING::Plain.example");
  EXPECT_EQ(plain.charset_line, "使用编码：UTF-8");

  // Twelve bytes: the six of "Gbk - " and two three-byte UTF-8 characters, so the name was
  // converted before it went into the text.
  EXPECT_EQ(items[1].text.substr(0, 12), "Gbk - 简体");
  const LanguageSample gbk = LanguageSampleFor(items[1]);
  EXPECT_EQ(gbk.example, "你好");
  EXPECT_EQ(gbk.charset_line, "使用编码：GBK");

  // The built-in entry has no file, so its example and charset line both show the placeholder
  // word.
  const LanguageSample built_in = LanguageSampleFor(items[0]);
  EXPECT_EQ(built_in.example, "无");
  EXPECT_EQ(built_in.charset_line, "使用编码：无");
}

TEST_F(LanguageChoiceTest, TheCurrentLanguageIsSelectedElseTheBuiltInTexts) {
  PutLanguage("English", "");
  PutLanguage("French", "");
  auto items = LanguageListItems();
  // Index 0, the built-in entry, while no language is set; English is 1 and French 2.
  EXPECT_EQ(CurrentLanguageIndex(items), 0u);
  ASSERT_TRUE(SetLanguage("French", "UTF-8"));
  EXPECT_EQ(CurrentLanguageIndex(items), 2u);
  ASSERT_TRUE(SetLanguage("Gone", "UTF-8"));  // chosen once, its file removed since
  // A current name missing from the list falls back to the built-in entry.
  EXPECT_EQ(CurrentLanguageIndex(items), 0u);
}

TEST_F(LanguageChoiceTest, SavingAsksAppliesAndTells) {
  PutLanguage("English", "[type]\r\ncharset=ISO-8859-1\r\n");
  // An earlier choice in Settings.ini, which the save below has to overwrite.
  Put("Settings.ini", "[Language]\r\nCurrent=\"Old\"\r\n");
  int applied = 0;
  const auto apply = [&applied] { ++applied; };
  const LanguageListItem english{"English", "English - ..."};

  // No to the question declines: nothing is applied, stored or changed.
  services_.message_answers = {MsgResult::No};
  EXPECT_EQ(SaveLanguageFromWindow(english, apply), LanguageSaveOutcome::kDeclined);
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(LanguageName(), "<default>");
  const auto question = services_.CallsOf("message").at(0);
  EXPECT_EQ(question.text, "确定将语言更改为“English”？");
  EXPECT_EQ(question.caption, "更改语言");
  EXPECT_EQ(question.buttons, MsgButtons::YesNo);
  EXPECT_EQ(question.icon, MsgIcon::Question);

  // The answer queue is now empty and the save still goes ahead, so the scripted default passes
  // the question.
  services_.ClearCalls();
  EXPECT_EQ(SaveLanguageFromWindow(english,
                                   [&] {
                                     // Applied once the choice is in place, so the windows read the new language.
                                     EXPECT_EQ(LanguageName(), "English");
                                     apply();
                                   }),
            LanguageSaveOutcome::kSaved);
  EXPECT_EQ(applied, 1);
  // The charset comes from the chosen file's [type] section.
  EXPECT_EQ(LanguageCharset(), "ISO-8859-1");
  EXPECT_EQ(IniRead(Path("Settings.ini"), "Language", "Current", "?"), "English");
  // The question is message 0 of this round; the report follows it.
  const auto told = services_.CallsOf("message").at(1);
  EXPECT_EQ(told.text, "语言已更改。\r\n部分文本可能需要重启程序或重新打开窗口后生效。");
  EXPECT_EQ(told.icon, MsgIcon::Information);

  // Back to the built-in texts: the key goes, so the next start uses them.
  EXPECT_EQ(SaveLanguageFromWindow({"<default>", "<default> - ..."}, apply), LanguageSaveOutcome::kSaved);
  // The fallback comes back, so the key was removed rather than written.
  EXPECT_EQ(IniRead(Path("Settings.ini"), "Language", "Current", "?"), "?");
  EXPECT_EQ(LanguageName(), "<default>");
  EXPECT_EQ(applied, 2);
}

TEST_F(LanguageChoiceTest, ASaveTheSettingsFileDoesNotTakeIsReportedNotApplied) {
  PutLanguage("English", "");
  ASSERT_TRUE(MakeDirectoryPath(Path("Settings.ini")));  // every write fails, also as root
  int applied = 0;
  // The write fails after the question, so the outcome is kFailed and apply is never called.
  EXPECT_EQ(SaveLanguageFromWindow({"English", "English"}, [&applied] { ++applied; }), LanguageSaveOutcome::kFailed);
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(LanguageName(), "<default>");
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 2u);
  // Message 0 is the question; the error report is message 1.
  EXPECT_EQ(messages[1].icon, MsgIcon::Error);
  EXPECT_EQ(messages[1].text, "无法将语言设置写入“Settings.ini”，语言未更改。");
}

}  // namespace
}  // namespace vantorel
