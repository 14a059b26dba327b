/*
 * Tests the module that supplies the program's texts in the current language. Texts are read from
 * Language/<stem>.lang in a temporary program folder and converted from the file's charset to
 * UTF-8. When a text is missing they fall back to the caller's default, or to
 * "MISSING::<name>.<key>" when no default is given. One current language is read through
 * LanguageName, LanguageCharset and Translate, and it is changed by SetLanguage,
 * LoadLanguageFromSettings and SaveLanguageChoice; the last two go through Settings.ini. Further
 * cases cover refused stems, the placeholder checks in TranslateFormat, the read cap and
 * translating from worker threads while the language changes.
 */
#include "state/language.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// UTF-8 text in another charset, for writing language files as their makers do.
std::string Encode(const std::string& utf8, const char* charset) {
  // iconv_open and iconv are checked with EXPECT only, so a failure is reported and the test goes
  // on with whatever was converted.
  iconv_t cd = iconv_open(charset, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(utf8.size() * 4 + 16, '\0');
  // iconv takes a non-const input pointer but only reads through it.
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  EXPECT_NE(iconv(cd, &in, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1));
  iconv_close(cd);
  // out_left counts the unused bytes, so this keeps just the bytes iconv wrote.
  out.resize(out.size() - out_left);
  return out;
}

class LanguageTest : public TempProgramFolderTest {
 protected:
  // Writes a header naming the charset and the stem, then the body under [language]; each body
  // line must bring its own CR LF.
  void PutLanguage(const std::string& stem, const std::string& charset, const std::string& body) {
    Put("Language/" + stem + ".lang",
        "[type]\r\ncharset=" + charset + "\r\nname=" + stem + "\r\n[language]\r\n" + body);
  }
};

TEST_F(LanguageTest, BuiltInTextsWithoutAFile) {
  EXPECT_EQ(LanguageName(), "<default>");
  EXPECT_EQ(LanguageCharset(), "UTF-8");
  EXPECT_FALSE(LanguageFileExists());
  // Without a default, a missing text names the language and the key.
  EXPECT_EQ(Translate("main.title"), "MISSING::<default>.main.title");
  EXPECT_EQ(Translate("main.title", "Kestrava"), "Kestrava");
  // A default is expanded as well: backslash followed by n becomes CR LF.
  EXPECT_EQ(Translate("x", "一行\\n二行"), "一行\r\n二行");
  // An empty default still counts as a default, so no MISSING text is produced.
  EXPECT_EQ(Translate("x", ""), "");
  // A stem that names no file falls back the same way.
  ASSERT_TRUE(SetLanguage("absent", "UTF-8"));
  EXPECT_FALSE(LanguageFileExists());
  EXPECT_EQ(Translate("a.b"), "MISSING::absent.a.b");
}

TEST_F(LanguageTest, TextsFromAUtf8File) {
  PutLanguage("English", "UTF-8",
              "main.title=Track viewer\r\nempty=\r\nquoted=\" padded \"\r\nlines=one\\ntwo\\n\r\n"
              "main.menu.setting.forecast.0=&0.Forecast hours\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  EXPECT_TRUE(LanguageFileExists());
  struct Case {
    const char* key;
    const char* fallback;  // nullptr: no default
    const char* expected;
  };
  const Case cases[] = {
      {"main.title", "Kestrava", "Track viewer"},
      {"MAIN.TITLE", "Kestrava", "Track viewer"},
      {"empty", "default", ""},
      {"quoted", nullptr, " padded "},
      {"lines", nullptr, "one\r\ntwo\r\n"},
      {"main.menu.setting.forecast.1", "&1.标记预报强度", "&1.标记预报强度"},
      {"main.menu.setting.forecast.1", nullptr, "MISSING::English.main.menu.setting.forecast.1"},
      {"main.menu.setting.forecast.0", "&0.标记预报时效", "&0.Forecast hours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Keys match in any case, an empty value in the file wins over the default, and outer quotes
    // are stripped while inner spaces stay.
    EXPECT_EQ(c.fallback ? Translate(c.key, c.fallback) : Translate(c.key), c.expected);
  }
}

TEST_F(LanguageTest, ConvertsTheFilesCharsetToUtf8) {
  const std::string chinese = "路径：%s\\n已保存";
  // Written by hand so the bad values keep their broken bytes.
  Put("Language/Chinese.lang", "[type]\r\ncharset=GBK\r\n[language]\r\nsaved=" + Encode(chinese, "GBK") +
                                   "\r\nbad=ab\xC4\r\nillegal=\x80\xFF\r\n");
  ASSERT_TRUE(SetLanguage("Chinese", "GBK"));
  EXPECT_EQ(Translate("saved", "x"), "路径：%s\r\n已保存");
  // Placeholders are filled after the translated text is converted, with the argument inserted as
  // given.
  EXPECT_EQ(TranslateFormat("saved", "Path: %s\\nsaved", {std::string("/a b")}), "路径：/a b\r\n已保存");
  // A value that is not valid in its charset gives the caller's default.
  EXPECT_EQ(Translate("bad", "fallback"), "fallback");
  EXPECT_EQ(Translate("illegal", "fallback"), "fallback");
  EXPECT_EQ(Translate("illegal"), "MISSING::Chinese.illegal");

  // The language window reads another file's metadata with its own charset and section.
  Put("Language/Big5.lang", "[type]\r\ncharset=BIG5\r\nname=" + Encode("繁體中文", "BIG5") + "\r\n");
  EXPECT_EQ(Translate("name", "", TextSource{"Big5", "BIG5", "type"}), "繁體中文");
  // The charset in the source is used for decoding; this value is plain ASCII, so it reads the
  // same under UTF-8.
  EXPECT_EQ(Translate("charset", "", TextSource{"Big5", "UTF-8", "type"}), "BIG5");
}

TEST_F(LanguageTest, UnknownOrEmptyCharsetGivesTheDefault) {
  // Unknown names, an empty name, a name with an iconv suffix and a control character are all
  // refused. Each pass rewrites the same file with that charset.
  for (const char* charset : {"NO-SUCH-CHARSET", "", "UTF-8 //TRANSLIT", "\x01"}) {
    SCOPED_TRACE(charset);
    PutLanguage("odd", charset, "k=value\r\n");
    ASSERT_TRUE(SetLanguage("odd", charset));
    EXPECT_EQ(Translate("k", "default"), "default");
  }
  // Names iconv knows under other spellings are fine.
  ASSERT_TRUE(SetLanguage("odd", "utf8"));
  EXPECT_EQ(Translate("k", "default"), "value");
}

TEST_F(LanguageTest, HostilePlaceholdersFallBackToTheDefault) {
  PutLanguage("evil", "UTF-8",
              "a=%s%n%s\r\nb=%d then %s\r\nc=%s %s %s\r\nd=%x%p%s\r\ne=ok %s and %d\r\nf=100%% %s\r\n");
  ASSERT_TRUE(SetLanguage("evil", "UTF-8"));
  const std::vector<FormatArg> args = {std::string("NAME"), std::int64_t{42}};
  struct Case {
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"a", "Storm NAME, 42 fixes"},  // %n would write through a pointer in printf
      {"b", "Storm NAME, 42 fixes"},  // swapped kinds
      {"c", "Storm NAME, 42 fixes"},  // more placeholders than arguments
      {"d", "Storm NAME, 42 fixes"}, {"e", "ok NAME and 42"}, {"missing", "Storm NAME, 42 fixes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The translation is used only when its conversions match the default's in kind and count.
    // Otherwise the default format is filled, so no file text can make an argument be read as
    // another kind.
    EXPECT_EQ(TranslateFormat(c.key, "Storm %s, %d fixes", args), c.expected);
  }
  // "f" passes the check, so its doubled percent prints once and the default format is not used.
  EXPECT_EQ(TranslateFormat("f", "%% done %s", {std::string("x")}), "100% x");
}

TEST_F(LanguageTest, StemsThatLeaveTheFolderOrNameNoFileAreRefused) {
  // Files that would be reached if the stem were used as it is.
  Put("escape.lang", "[language]\r\nk=escaped\r\n");
  Put("Language/<default>.lang", "[language]\r\nk=from a file\r\n");
  Put("Language/sub/x.lang", "[language]\r\nk=sub\r\n");
  for (const char* stem : {"", "../escape", "..", "sub/x", "sub\\x", "a:b", "a\nb"}) {
    SCOPED_TRACE(stem);
    EXPECT_FALSE(IsLanguageStem(stem));
    EXPECT_FALSE(SetLanguage(stem, "UTF-8"));
    EXPECT_EQ(LanguageName(), "<default>");
    // With an empty default and a refused stem, the lookup gives an empty text rather than a
    // file's.
    EXPECT_EQ(Translate("k", "", TextSource{std::string(stem), std::nullopt, std::nullopt}), "");
    EXPECT_FALSE(SaveLanguageChoice(stem));
  }
  // "<default>" is the built-in language: it has no file even where one could be made.
  EXPECT_TRUE(SetLanguage("<default>", "GBK"));
  EXPECT_EQ(LanguageCharset(), "UTF-8");
  EXPECT_FALSE(LanguageFileExists());
  EXPECT_EQ(Translate("k", "built in"), "built in");
  EXPECT_EQ(Translate("k"), "MISSING::<default>.k");
  EXPECT_TRUE(IsLanguageStem("English (UK) v1.2"));
  EXPECT_TRUE(IsLanguageStem("简体中文"));
}

TEST_F(LanguageTest, ChoiceIsLoadedAndSavedThroughTheSettingsFile) {
  PutLanguage(" Chinese ", "GBK", "");
  Put("Settings.ini", "[Language]\r\nCurrent=\" Chinese \"\r\n");
  // No charset is stored in the settings, so it comes from the language file's header; quotes
  // around the stored name are stripped and its spaces kept.
  LoadLanguageFromSettings();
  EXPECT_EQ(LanguageName(), " Chinese ");
  EXPECT_EQ(LanguageCharset(), "GBK");

  Put("Settings.ini", "[Language]\r\nCurrent=../../etc/passwd\r\n");
  LoadLanguageFromSettings();
  // A stored stem that fails the stem check gives the built-in language.
  EXPECT_EQ(LanguageName(), "<default>");
  EXPECT_EQ(LanguageCharset(), "UTF-8");

  PutLanguage("English", "ISO-8859-1", "");
  // Saving takes the new language's charset from its file and writes the name in quotes.
  ASSERT_TRUE(SaveLanguageChoice("English"));
  EXPECT_EQ(LanguageCharset(), "ISO-8859-1");
  EXPECT_EQ(IniRead(Path("Settings.ini"), "Language", "Current", "?"), "English");
  EXPECT_NE(ReadWholeFile(Path("Settings.ini")).value_or("").find("Current=\"English\""), std::string::npos);
  ASSERT_TRUE(SaveLanguageChoice("<default>"));
  // Saving "<default>" removes the stored name, so the read gives its fallback.
  EXPECT_EQ(IniRead(Path("Settings.ini"), "Language", "Current", "?"), "?");
  EXPECT_EQ(LanguageName(), "<default>");
}

TEST_F(LanguageTest, AChoiceTheSettingsFileDoesNotTakeChangesNothing) {
  PutLanguage("English", "ISO-8859-1", "");
  // A folder where the settings file should be: every write fails, also as root.
  ASSERT_TRUE(MakeDirectoryPath(Path("Settings.ini")));
  // A failed save leaves the current language as it was, in both directions.
  EXPECT_FALSE(SaveLanguageChoice("English"));
  EXPECT_EQ(LanguageName(), "<default>");
  ASSERT_TRUE(SetLanguage("English", "ISO-8859-1"));
  EXPECT_FALSE(SaveLanguageChoice("<default>"));
  EXPECT_EQ(LanguageName(), "English");
  EXPECT_EQ(LanguageCharset(), "ISO-8859-1");
}

TEST_F(LanguageTest, ValueCutAtTheReadCapDropsItsBrokenLastCharacter) {
  // "ab" then 6000 two-byte GBK characters: the 10239-byte cap ends inside one.
  std::string utf8 = "ab";
  for (int i = 0; i < 6000; ++i) utf8 += "你";
  Put("Language/long.lang", "[type]\r\ncharset=GBK\r\n[language]\r\nlong=" + Encode(utf8, "GBK") + "\r\n");
  ASSERT_TRUE(SetLanguage("long", "GBK"));
  const std::string text = Translate("long", "default");
  ASSERT_NE(text, "default");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(0, 2), "ab");
  // Each GBK character is two bytes in the file and three in UTF-8, so whole characters leave a
  // multiple of three after "ab"; the bounds accept 5115 to 5118 of them.
  EXPECT_EQ((text.size() - 2) % 3, 0u) << "whole characters only";
  EXPECT_GE((text.size() - 2) / 3, 5115u);
  EXPECT_LE((text.size() - 2) / 3, 5118u);
  // The kept text must be an unbroken start of the original.
  EXPECT_EQ(utf8.compare(0, text.size(), text), 0);
}

TEST_F(LanguageTest, ConvertToUtf8HandlesCutsAndFailures) {
  const std::string gbk = Encode("台风", "GBK");
  EXPECT_EQ(ConvertToUtf8(gbk, "GBK", false), std::optional<std::string>("台风"));
  // The first three bytes are one whole character plus the lead byte of the next. Without leave to
  // cut this fails; with it the partial character is dropped.
  EXPECT_EQ(ConvertToUtf8(gbk.substr(0, 3), "GBK", false), std::nullopt);
  EXPECT_EQ(ConvertToUtf8(gbk.substr(0, 3), "GBK", true), std::optional<std::string>("台"));
  EXPECT_EQ(ConvertToUtf8("", "GBK", false), std::optional<std::string>(""));
  // An invalid byte is not a cut, so it fails even when cuts are allowed.
  EXPECT_EQ(ConvertToUtf8("\xFF", "UTF-8", true), std::nullopt);
  const std::string big(100000, 'x');
  // A large input converts in full.
  EXPECT_EQ(ConvertToUtf8(big, "ISO-8859-1", false).value_or("").size(), big.size());
  EXPECT_EQ(ConvertToUtf8("\xE9", "ISO-8859-1", false), std::optional<std::string>("é"));
  // The input is a, backslash-n, b, two backslashes, n, and a trailing backslash. Each backslash-n
  // becomes CR LF, the backslash before one stays, and the trailing lone backslash stays.
  EXPECT_EQ(ExpandLineBreaks("a\\nb\\\\n\\"), "a\r\nb\\\r\n\\");
}

TEST_F(LanguageTest, WorkerThreadsTranslateWhileTheLanguageChangesAndItsFileIsReplaced) {
  // Texts whose bytes differ by charset: a language name paired with another language's
  // charset would give a text outside the allowed set.
  const std::string english_a = "[type]\r\ncharset=UTF-8\r\n[language]\r\nk=A caf\xC3\xA9\r\n";
  const std::string english_b = "[type]\r\ncharset=UTF-8\r\n[language]\r\nk=B caf\xC3\xA9\r\n";
  Put("Language/en.lang", english_a);
  Put("Language/lat.lang", "[type]\r\ncharset=ISO-8859-1\r\n[language]\r\nk=L caf\xE9\r\n");
  Put("Language/zh.lang", "[type]\r\ncharset=GBK\r\n[language]\r\nk=" + Encode("你好", "GBK") + "\r\n");
  // "built in" is allowed because the default language, and any text that fails to decode, gives
  // the caller's default.
  const std::set<std::string> allowed = {"A café", "B café", "L café", "你好", "built in"};

  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::atomic<long> calls{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 6; ++t) {
    workers.emplace_back([&] {
      while (!stop.load()) {
        const std::string text = Translate("k", "built in");
        if (!allowed.count(text)) bad.fetch_add(1);
        const std::string name = LanguageName();
        const std::string charset = LanguageCharset();
        if (name.empty() || charset.empty()) bad.fetch_add(1);
        calls.fetch_add(1);
      }
    });
  }
  const std::string en_path = Path("Language/en.lang");
  for (int round = 0; round < 300; ++round) {
    switch (round % 4) {
      case 0:
        ASSERT_TRUE(SetLanguage("en", "UTF-8"));
        break;
      case 1:
        ASSERT_TRUE(SetLanguage("lat", "ISO-8859-1"));
        break;
      case 2:
        ASSERT_TRUE(SetLanguage("zh", "GBK"));
        break;
      default:
        ASSERT_TRUE(SetLanguage("<default>", "UTF-8"));
        break;
    }
    // Alternating rewrites mean a worker on "en" may see either version; both are in the allowed
    // set.
    ASSERT_TRUE(WriteFileAtomic(en_path, round % 2 ? english_a : english_b));
  }
  stop = true;
  for (auto& w : workers) w.join();
  // Every text was in the allowed set and no name or charset was empty; a count above zero shows
  // the workers ran.
  EXPECT_EQ(bad.load(), 0);
  EXPECT_GT(calls.load(), 0);
}

}  // namespace
}  // namespace vantorel
