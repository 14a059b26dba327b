#include "platform/ini_profile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

class IniProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("ini-");
    ASSERT_FALSE(folder_.empty());
    file_ = folder_ + "/Settings.ini";
  }
  void TearDown() override { RemoveTestFolder(folder_); }

  void Put(std::string_view bytes) { ASSERT_TRUE(WriteFileAtomic(file_, bytes)); }
  std::string Bytes() const { return ReadWholeFile(file_).value_or("<missing>"); }

  std::string folder_;
  std::string file_;
};

struct ReadCase {
  const char* file;
  const char* section;
  const char* key;
  const char* expected;  // with the default "DEF"
};

TEST_F(IniProfile, ReadsWithWindowsRules) {
  const ReadCase cases[] = {
      {"[ZENTHA]\r\nView=5\r\n", "ZENTHA", "View", "5"},
      {"[ZENTHA]\r\nView=5\r\n", "zentha", "VIEW", "5"},                    // names ignore case
      {"[ZENTHA]\r\nView=5\r\n", "ZENTHA", "Mode", "DEF"},                  // missing key
      {"[ZENTHA]\r\nView=5\r\n", "Other", "View", "DEF"},                   // missing section
      {"[ZENTHA]\r\nView=\r\n", "ZENTHA", "View", ""},                      // empty is not missing
      {"  [ ZENTHA ]  \r\n  View  =  5 6  \r\n", "ZENTHA", "View", "5 6"},  // blanks around
      {"[A]\nK=\"  quoted  \"\n", "A", "K", "  quoted  "},                  // one pair stripped
      {"[A]\nK=\"\"x\"\"\n", "A", "K", "\"x\""},                            // only one pair
      {"[A]\nK=\"\n", "A", "K", "\""},                                      // a lone quote stays
      {"[A]\nK=\"open\n", "A", "K", "\"open"},                              // unbalanced stays
      {"[A]\nK='single'\n", "A", "K", "'single'"},                          // only double quotes
      {"[A]\nK=1\nK=2\n", "A", "K", "1"},                                   // first key wins
      {"[A]\nK=1\n[A]\nK=2\nJ=3\n", "A", "K", "1"},                         // first section wins
      {"[A]\nK=1\n[A]\nJ=3\n", "A", "J", "DEF"},                            // ... and only it
      {"[A]\n;K=1\nK=2\n", "A", "K", "2"},                                  // comments skipped
      {"[A]\nK\nK=2\n", "A", "K", "2"},                                     // line without "="
      {"K=0\n[A]\nK=1\n", "A", "K", "1"},                                   // lines before any section
      {"\xEF\xBB\xBF[A]\r\nK=1\r\n", "A", "K", "1"},                        // byte-order mark ignored
      {"[A]\r\nK=1", "A", "K", "1"},                                        // no final line break
      {"[A]\nK=a=b\n", "A", "K", "a=b"},                                    // first "=" splits
      {"[A]\nK=\t1\t\n", "A", "K", "1"},                                    // tabs are blanks here
      {"[A]\r\nK=1\r\n[B]\r\nL=2\r\n", "B", "K", "DEF"},                    // keys belong to their section
      {"[A\nK=1\n", "A", "K", "DEF"},                                       // no "]": not a header
  };
  for (const auto& c : cases) {
    Put(c.file);
    EXPECT_EQ(IniRead(file_, c.section, c.key, "DEF"), c.expected) << "file=[" << c.file << "]";
  }
}

TEST_F(IniProfile, MissingFileReadsAsDefaults) {
  EXPECT_EQ(IniRead(file_, "ZENTHA", "View", "3"), "3");
  EXPECT_EQ(IniRead(folder_ + "/no/such/file.ini", "A", "B", ""), "");
  EXPECT_EQ(IniRead(folder_, "A", "B", "folder"), "folder");  // a folder is not a file
  EXPECT_TRUE(IniSectionNames(file_).empty());
  EXPECT_TRUE(IniSectionKeys(file_, "A").empty());
}

TEST_F(IniProfile, AFifoAsTheSettingsFileReadsAsMissingAndIsNeverReplaced) {
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  EXPECT_EQ(IniRead(file_, "ZENTHA", "Mode", "0"), "0");
  EXPECT_FALSE(IniWrite(file_, "ZENTHA", "Mode", "1"));
  struct stat st {};
  ASSERT_EQ(::lstat(file_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file over the cap is not ours: it reads as missing and no write replaces it. Sparse files,
// so nothing of that size is written.
TEST_F(IniProfile, AFileOverTheCapReadsAsMissingAndIsNeverReplaced) {
  Put("[A]\r\nK=1\r\n");
  EXPECT_FALSE(IniFileTooLarge(file_));
  ASSERT_EQ(::truncate(file_.c_str(), static_cast<off_t>(kMaxIniFileBytes)), 0);
  EXPECT_FALSE(IniFileTooLarge(file_));
  ASSERT_EQ(::truncate(file_.c_str(), static_cast<off_t>(kMaxIniFileBytes) + 1), 0);
  EXPECT_TRUE(IniFileTooLarge(file_));
  EXPECT_EQ(IniRead(file_, "A", "K", "DEF"), "DEF");
  EXPECT_FALSE(IniWrite(file_, "A", "K", "2"));
  EXPECT_FALSE(IniDeleteSection(file_, "A"));
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(static_cast<std::size_t>(st.st_size), kMaxIniFileBytes + 1);
  // Neither a folder, a FIFO nor a missing file is a file too large.
  EXPECT_FALSE(IniFileTooLarge(folder_));
  EXPECT_FALSE(IniFileTooLarge(folder_ + "/missing.ini"));
  ASSERT_EQ(::mkfifo((folder_ + "/fifo.ini").c_str(), 0600), 0);
  EXPECT_FALSE(IniFileTooLarge(folder_ + "/fifo.ini"));
}

TEST_F(IniProfile, ValueIsCappedWithoutSplittingACharacter) {
  // 10238 ASCII bytes then a three-byte character: only 10238 bytes fit into the cap.
  std::string value(10238, 'x');
  value += "\xE4\xB8\xAD";  // 中
  Put("[A]\nK=" + value + "\n");
  EXPECT_EQ(IniRead(file_, "A", "K", ""), std::string(10238, 'x'));
  const std::string exact(kIniValueCap, 'y');
  Put("[A]\nK=" + exact + "z\n");
  EXPECT_EQ(IniRead(file_, "A", "K", ""), exact);
  EXPECT_EQ(IniRead(file_, "A", "missing", exact + "zz"), exact);  // the default too
}

TEST_F(IniProfile, AWrittenValueIsCappedAsAReadOneQuotesOutsideTheCap) {
  const std::string big(std::size_t{20} << 20, 'N');
  const std::string cut = std::string(10238, 'x') + "\xE4\xB8\xAD";  // 中 does not fit whole
  struct Case {
    std::string value;
    std::string read;
  } cases[] = {
      {big, std::string(kIniValueCap, 'N')},
      {std::string("\"") + big + "\"", std::string(kIniValueCap, 'N')},  // the quotes stay around the cut name
      {cut, std::string(10238, 'x')},
      {std::string("\"") + cut + "\"", std::string(10238, 'x')},
      {std::string("\"") + big,
       std::string("\"") + std::string(kIniValueCap - 1, 'N')},  // one quote is part of the value
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IniWrite(file_, "TempMemory", "StormName", c.value));
    EXPECT_EQ(IniRead(file_, "TempMemory", "StormName", ""), c.read);
    EXPECT_LT(Bytes().size(), std::size_t{10300});
  }
  // Written again from what was read, the file stays as it is.
  const std::string before = Bytes();
  // Appended, not "\"" + text: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
  ASSERT_TRUE(IniWrite(file_, "TempMemory", "StormName",
                       std::string("\"").append(IniRead(file_, "TempMemory", "StormName", "")).append("\"")));
  ASSERT_TRUE(IniWrite(file_, "TempMemory", "StormName", std::string("\"").append(big)));
  EXPECT_EQ(Bytes(), before);
}

struct WriteCase {
  const char* before;
  const char* section;
  const char* key;
  const char* value;  // nullptr deletes the key
  const char* after;
};

TEST_F(IniProfile, WritesChangeOnlyTheirLine) {
  const WriteCase cases[] = {
      // Replacing keeps the key's spelling, its layout up to "=", and every other byte.
      {"; top\r\n[ZENTHA]\r\n  view = 3 \r\nMode=0\r\n", "zentha", "View", "5",
       "; top\r\n[ZENTHA]\r\n  view =5\r\nMode=0\r\n"},
      {"[A]\nK=1\nK=2\n", "A", "K", "9", "[A]\nK=9\nK=2\n"},
      // New keys go after the section's last non-blank line; blank separators stay.
      {"[A]\r\nK=1\r\n\r\n[B]\r\nL=2\r\n", "A", "N", "x", "[A]\r\nK=1\r\nN=x\r\n\r\n[B]\r\nL=2\r\n"},
      {"[A]\n[B]\n", "A", "N", "x", "[A]\nN=x\n[B]\n"},
      {"[A]\r\nK=1", "A", "N", "x", "[A]\r\nK=1\r\nN=x\r\n"},  // no final line break
      {"[A]", "A", "N", "x", "[A]\r\nN=x\r\n"},
      {"[A]\r\nK=1\r", "A", "N", "x", "[A]\r\nK=1\r\nN=x\r\n"},  // cut after a CR
      {"[A]\r\nK=1\r", "B", "N", "x", "[A]\r\nK=1\r\n[B]\r\nN=x\r\n"},
      // New sections go at the end, in the file's own line breaks.
      {"[A]\nK=1\n", "B", "N", "x", "[A]\nK=1\n[B]\nN=x\n"},
      {"[A]\nK=1", "B", "N", "x", "[A]\nK=1\n[B]\nN=x\n"},
      {"", "B", "N", "x", "[B]\r\nN=x\r\n"},
      {"\xEF\xBB\xBF", "B", "N", "x", "\xEF\xBB\xBF[B]\r\nN=x\r\n"},
      // The byte-order mark is kept on writing.
      {"\xEF\xBB\xBF[A]\r\nK=1\r\n", "A", "K", "2", "\xEF\xBB\xBF[A]\r\nK=2\r\n"},
      // An empty value is written, not deleted.
      {"[A]\nK=1\n", "A", "K", "", "[A]\nK=\n"},
      // No value deletes the first matching key only.
      {"[A]\nK=1\nJ=2\nK=3\n", "A", "k", nullptr, "[A]\nJ=2\nK=3\n"},
      {"[A]\nJ=2\nK=1", "A", "K", nullptr, "[A]\nJ=2\n"},
      {"[A]\nJ=2\n", "A", "K", nullptr, "[A]\nJ=2\n"},
      {"[A]\nJ=2\n", "B", "K", nullptr, "[A]\nJ=2\n"},
      // Quotes are written as given; a line break in a value is never written.
      {"[A]\n", "A", "K", "\" a \"", "[A]\nK=\" a \"\n"},
      {"[A]\n", "A", "K", "one\r\n[Evil]\r\nX=1", "[A]\nK=one\n"},
  };
  for (const auto& c : cases) {
    Put(c.before);
    const std::optional<std::string_view> value = c.value ? std::optional<std::string_view>(c.value) : std::nullopt;
    EXPECT_TRUE(IniWrite(file_, c.section, c.key, value)) << c.before;
    EXPECT_EQ(Bytes(), c.after) << "before=[" << c.before << "]";
  }
}

TEST_F(IniProfile, WriteThenReadRoundTrips) {
  EXPECT_TRUE(IniWrite(file_, "ZENTHA", "FileDir", "\"/home/user/tracks \""));
  EXPECT_TRUE(IniWrite(file_, "TempMemory", "StormName", "\"中文名\""));
  EXPECT_EQ(IniRead(file_, "ZENTHA", "FileDir", ""), "/home/user/tracks ");
  EXPECT_EQ(IniRead(file_, "TempMemory", "StormName", ""), "中文名");
  EXPECT_EQ(IniSectionNames(file_), (std::vector<std::string>{"ZENTHA", "TempMemory"}));
  EXPECT_EQ(IniSectionKeys(file_, "tempmemory"), (std::vector<std::string>{"StormName"}));
  EXPECT_TRUE(IniWrite(file_, "ZENTHA", "FileDir", std::nullopt));
  EXPECT_EQ(IniRead(file_, "ZENTHA", "FileDir", "gone"), "gone");
}

TEST_F(IniProfile, DeletingMissingKeyLeavesNoFile) {
  EXPECT_TRUE(IniWrite(file_, "A", "K", std::nullopt));
  EXPECT_TRUE(IniDeleteSection(file_, "A"));
  EXPECT_FALSE(FileExists(file_));
}

TEST_F(IniProfile, DeleteSectionRemovesTheFirstMatchWhole) {
  const std::pair<const char*, const char*> cases[] = {
      {"[A]\r\nK=1\r\n\r\n[B]\r\nL=2\r\n", "[B]\r\nL=2\r\n"},
      {"; c\n[B]\nL=2\n[A]\nK=1", "; c\n[B]\nL=2\n"},
      {"[a]\nK=1\n[A]\nK=2\n", "[A]\nK=2\n"},
      {"\xEF\xBB\xBF[A]\nK=1\n[B]\n", "\xEF\xBB\xBF[B]\n"},
      {"[B]\n", "[B]\n"},
  };
  for (const auto& [before, after] : cases) {
    Put(before);
    EXPECT_TRUE(IniDeleteSection(file_, "A"));
    EXPECT_EQ(Bytes(), after) << before;
  }
}

TEST_F(IniProfile, NamesThatCannotBeWrittenAreRefused) {
  Put("[A]\nK=1\n");
  EXPECT_FALSE(IniWrite(file_, "A]", "K", "x"));
  EXPECT_FALSE(IniWrite(file_, "A\n[B", "K", "x"));
  EXPECT_FALSE(IniWrite(file_, "A", "K=J", "x"));
  EXPECT_FALSE(IniWrite(file_, "A", "", "x"));
  EXPECT_FALSE(IniWrite(file_, "A", ";K", "x"));
  EXPECT_FALSE(IniDeleteSection(file_, ""));
  EXPECT_EQ(Bytes(), "[A]\nK=1\n");
}

TEST_F(IniProfile, FailedWritesAreReportedAndChangeNothing) {
  // Tests run as root, so a read-only folder would not stop us: use a parent that is a file.
  Put("[A]\nK=1\n");
  const std::string under_file = file_ + "/inner.ini";
  EXPECT_FALSE(IniWrite(under_file, "A", "K", "2"));
  EXPECT_FALSE(IniDeleteSection(file_ + "/inner.ini", "A"));
  // A path that is a folder is never replaced by a file.
  EXPECT_FALSE(IniWrite(folder_, "A", "K", "2"));
  EXPECT_TRUE(FolderExists(folder_));
  EXPECT_EQ(Bytes(), "[A]\nK=1\n");
  // Deleting from a file that cannot be read is a failure too, not a silent success.
  EXPECT_FALSE(IniWrite(folder_, "A", "K", std::nullopt));
}

// Several keys in one replacement leave the very bytes the same writes leave one by one:
// keys and sections appended in the same order, line breaks and byte-order mark kept.
TEST_F(IniProfile, AWriteOfSeveralKeysLeavesTheBytesOfOneWriteAfterAnother) {
  const std::vector<IniChange> changes = {
      {"WikipediaMode", "Point", "0.600000000000001"},
      {"WikipediaMode", "PointUnit", "1"},
      {"VKSRMode", "NoSawtooth", "0"},
      {"wikipediamode", "NoSawtooth", "1"},
      {"VKSRMode", "Result", "\"1,0\""},
      {"GenMode", "Gone", std::nullopt},
      {"GenMode", "AutoDraw", "1"},
      {"New", "K", "one\r\n[Evil]"},
      {"New", "J", std::nullopt},
  };
  const char* starts[] = {
      "",
      "\xEF\xBB\xBF",
      "[GenMode]\nGone=1\nAutoDraw=0",
      "; kept\r\n[VKSRMode]\r\n  When = 3000 \r\n\r\n[WikipediaMode]\r\nPoint=0.6\r\n",
      "\xEF\xBB\xBF[WikipediaMode]\r\nLine=0.1\r\n[GenMode]\r\nGone=x\r\nGone=y\r",
      "[A]\nK=1\n[wikipediamode]\n[VKSRMode]\nResult=\"0\"\nNoSawtooth=1\n",
  };
  for (const char* start : starts) {
    Put(start);
    for (const IniChange& c : changes) {
      ASSERT_TRUE(
          IniWrite(file_, c.section, c.key, c.value ? std::optional<std::string_view>(*c.value) : std::nullopt));
    }
    const std::string one_by_one = Bytes();
    Put(start);
    EXPECT_TRUE(IniWriteAll(file_, changes)) << start;
    EXPECT_EQ(Bytes(), one_by_one) << "start=[" << start << "]";
  }
  // Only deletions of keys that are not there: no file is made.
  std::filesystem::remove(file_);
  EXPECT_TRUE(IniWriteAll(file_, {{"A", "K", std::nullopt}, {"B", "L", std::nullopt}}));
  EXPECT_FALSE(FileExists(file_));
}

TEST_F(IniProfile, AWriteOfSeveralKeysLandsWholeOrNotAtAll) {
  const std::string start = "[A]\r\nK=1\r\n";
  Put(start);
  // One name that cannot be written refuses the whole write.
  EXPECT_FALSE(IniWriteAll(file_, {{"A", "K", "2"}, {"B", "=L", "3"}}));
  EXPECT_EQ(Bytes(), start);
  // A disk that fills at each replacement in turn: one that lands part of the keys would
  // leave a file that is neither. A write of one replacement never reaches a failure armed
  // for the second or a later one, so it lands whole.
  const std::vector<IniChange> changes = {{"A", "K", "2"}, {"B", "L", "3"}, {"A", "M", "4"}};
  const std::string whole = "[A]\r\nK=2\r\nM=4\r\n[B]\r\nL=3\r\n";
  for (int n = 1; n <= static_cast<int>(changes.size()) + 1; ++n) {
    SCOPED_TRACE(n);
    Put(start);
    FailNthIniReplace(n);
    const bool written = IniWriteAll(file_, changes);
    FailNthIniReplace(0);
    EXPECT_EQ(written, n > 1);
    EXPECT_EQ(Bytes(), written ? whole : start);
  }
  // After a failure the next write goes through.
  Put(start);
  FailNthIniReplace(1);
  EXPECT_FALSE(IniWriteAll(file_, changes));
  EXPECT_TRUE(IniWriteAll(file_, changes));
  EXPECT_EQ(Bytes(), whole);
}

TEST_F(IniProfile, TheChosenReplacementFailsAndOnlyIt) {
  FailNthIniReplace(3);
  EXPECT_TRUE(IniWrite(file_, "A", "K", "1"));
  EXPECT_TRUE(IniDeleteSection(file_, "B") && IniWrite(file_, "A", "K", "2"));
  EXPECT_FALSE(IniWrite(file_, "A", "K", "3"));
  EXPECT_TRUE(IniWrite(file_, "A", "K", "4"));
  EXPECT_EQ(Bytes(), "[A]\r\nK=4\r\n");
  FailNthIniReplace(1);
  FailNthIniReplace(0);  // called off
  EXPECT_TRUE(IniWrite(file_, "A", "K", "5"));
}

TEST_F(IniProfile, ReadersSeeWholeFilesWhileAWriterWrites) {
  // Every write changes two keys' worth of file; a reader must never see a torn file, so
  // "Count" and its copy in another section always agree with the file having both.
  ASSERT_TRUE(IniWrite(file_, "A", "Count", "0"));
  ASSERT_TRUE(IniWrite(file_, "B", "Pad", std::string(4000, 'p')));
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!done.load()) {
        const std::string count = IniRead(file_, "A", "Count", "missing");
        const std::string pad = IniRead(file_, "B", "Pad", "missing");
        if (count == "missing" || pad.size() != 4000) bad.fetch_add(1);
      }
    });
  }
  std::thread second_writer([&] {
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(IniWrite(file_, "C", "Other" + std::to_string(i % 5), "v"));
  });
  for (int i = 1; i <= 40; ++i) EXPECT_TRUE(IniWrite(file_, "A", "Count", std::to_string(i)));
  second_writer.join();
  done.store(true);
  for (auto& r : readers) r.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(IniRead(file_, "A", "Count", ""), "40");
  EXPECT_EQ(IniSectionKeys(file_, "C").size(), 5u);  // no write was lost to the other writer
}


// Rewrites the file in place (same inode), as another program's editor might, then puts its
// modification time back to what it was: a change within one tick of the file system's clock.
void RewriteInPlaceKeepingTime(const std::string& file, std::string_view bytes) {
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  FILE* f = std::fopen(file.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(std::fclose(f), 0);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(IniProfile, AReadAlwaysSeesTheFileAsItIsNow) {
  // Each change keeps the size, so only the stamp of the file can tell a kept copy is stale.
  Put("[A]\r\nK=1\r\nL=x\r\n");
  ASSERT_EQ(IniRead(file_, "A", "K", "DEF"), "1");
  ASSERT_EQ(IniSectionKeys(file_, "A"), (std::vector<std::string>{"K", "L"}));

  RewriteInPlaceKeepingTime(file_, "[A]\r\nK=2\r\nM=x\r\n");
  EXPECT_EQ(IniRead(file_, "A", "K", "DEF"), "2");
  EXPECT_EQ(IniSectionKeys(file_, "A"), (std::vector<std::string>{"K", "M"}));

  // Replaced by this program's writes again and again within one clock tick, same size each time.
  for (const char* value : {"3", "4", "5", "6"}) {
    Put(std::string("[A]\r\nK=") + value + "\r\nM=x\r\n");
    EXPECT_EQ(IniRead(file_, "A", "K", "DEF"), value);
  }
  ASSERT_TRUE(IniWrite(file_, "A", "K", "7"));
  EXPECT_EQ(IniRead(file_, "A", "K", "DEF"), "7");

  // A section renamed in place, a file emptied, removed, and made a folder's name.
  RewriteInPlaceKeepingTime(file_, "[B]\r\nK=7\r\nM=x\r\n");
  EXPECT_EQ(IniSectionNames(file_), (std::vector<std::string>{"B"}));
  EXPECT_EQ(IniRead(file_, "A", "K", "DEF"), "DEF");
  ASSERT_EQ(::truncate(file_.c_str(), 0), 0);
  EXPECT_EQ(IniRead(file_, "B", "K", "DEF"), "DEF");
  Put("[B]\r\nK=8\r\n");
  EXPECT_EQ(IniRead(file_, "B", "K", "DEF"), "8");
  ASSERT_TRUE(RemoveFile(file_));
  EXPECT_EQ(IniRead(file_, "B", "K", "DEF"), "DEF");
  ASSERT_TRUE(MakeDirectoryPath(file_));
  EXPECT_EQ(IniRead(file_, "B", "K", "DEF"), "DEF");
  ASSERT_TRUE(std::filesystem::remove(file_));
}

TEST_F(IniProfile, ReadsOfSeveralFilesKeepTheirOwnAnswers) {
  // More files than are kept at once, read in turns: each read answers from its own file.
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) {
    files.push_back(folder_ + "/f" + std::to_string(i) + ".ini");
    ASSERT_TRUE(WriteFileAtomic(files.back(), "[S]\nN=" + std::to_string(i) + "\n"));
  }
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 12; ++i) EXPECT_EQ(IniRead(files[static_cast<std::size_t>(i)], "S", "N", ""), std::to_string(i));
  }
}

}  // namespace
}  // namespace vantorel
