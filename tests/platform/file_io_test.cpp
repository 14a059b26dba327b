/*
 * Tests the file helpers, each against a fresh folder made in SetUp and removed in TearDown.
 * Writes replace a file whole, in one call or fed piece by piece, and a failed write leaves the
 * old file and no stray entry behind. Reads are bounded by a size or a head length and refuse
 * anything that is not a regular file. Further tests cover the replace permission, creating folder
 * levels, removal, existence and data checks, private temporary files and the program folder's
 * path joining and splitting.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "platform/program_folder.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestFolder("io-");
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { RemoveTestFolder(root_); }
  // Counting the folder's entries shows that no temporary file from a write was left beside the
  // target.
  std::size_t EntriesIn(const std::string& folder) const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
  }
  std::string root_;
};

TEST_F(FileIo, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
  const std::string path = root_ + "/T2.tcl";
  // The length is given explicitly so the embedded NUL does not end the string: 11 + 1 + 6 + 1 =
  // 19 bytes.
  const std::string bytes("@ TCL 1.1\r\n\0binary\xFF", 19);
  ASSERT_TRUE(WriteFileAtomic(path, bytes));
  EXPECT_EQ(ReadWholeFile(path), bytes);
  ASSERT_TRUE(WriteFileAtomic(path, "short", /*sync=*/true));
  EXPECT_EQ(ReadWholeFile(path), "short");
  ASSERT_TRUE(WriteFileAtomic(path, ""));
  EXPECT_EQ(ReadWholeFile(path), "");
  EXPECT_EQ(EntriesIn(root_), 1u);
}

// Replacing the file must carry over its 0640 mode, not give the new file a default mode.
TEST_F(FileIo, AtomicWriteKeepsTheModeOfTheFileItReplaces) {
  const std::string path = root_ + "/Settings.ini";
  ASSERT_TRUE(WriteFileAtomic(path, "a"));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomic(path, "b"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileIo, FailedWritesAreReportedAndKeepTheOldFile) {
  const std::string file = root_ + "/keep.txt";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  EXPECT_FALSE(WriteFileAtomic(file + "/under-a-file", "x"));  // parent is a file
  EXPECT_FALSE(WriteFileAtomic(root_ + "/missing/x.txt", "x"));
  EXPECT_FALSE(WriteFileAtomic(root_ + "/", "x"));
  EXPECT_FALSE(WriteFileAtomic("", "x"));
  const std::string folder = root_ + "/sub";
  ASSERT_TRUE(MakeDirectoryPath(folder));
  EXPECT_FALSE(WriteFileAtomic(folder, "x"));  // a folder is never replaced by a file
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_EQ(ReadWholeFile(file), "old");
  // Only keep.txt and sub remain, so none of the failed writes left a file behind.
  EXPECT_EQ(EntriesIn(root_), 2u);
}

TEST_F(FileIo, StreamedWriteKeepsThePiecesInOrderOrNothingAtAll) {
  const std::string path = root_ + "/Map.png";
  // Many small pieces and some larger than the writer's buffer, in order.
  std::string expected;
  // For i = 7, 507, ..., 2507 a 100000-byte piece is written, six in all. Every other piece is the
  // number itself, and expected collects the same bytes in order.
  const auto produce = [&expected](const ByteWriter& write) {
    for (int i = 0; i < 3000; ++i) {
      const std::string piece = i % 500 == 7 ? std::string(100000, static_cast<char>('a' + i % 26)) : std::to_string(i);
      expected += piece;
      if (!write(piece)) return false;
    }
    return true;
  };
  ASSERT_TRUE(WriteFileAtomicStreamed(path, produce));
  EXPECT_EQ(ReadWholeFile(path), expected);

  // Giving up part-way, or a folder that is not there: the old file stays, nothing is left over.
  EXPECT_FALSE(WriteFileAtomicStreamed(path, [](const ByteWriter& write) {
    write(std::string(200000, 'x'));
    return false;
  }));
  EXPECT_EQ(ReadWholeFile(path), expected);
  bool told = true;
  // told records what write reported once the target folder is missing.
  EXPECT_FALSE(WriteFileAtomicStreamed(root_ + "/missing/Map.png", [&told](const ByteWriter& write) {
    told = write("x");
    return told;
  }));
  // Only Map.png is left, so neither failed streamed write left a temporary.
  EXPECT_EQ(EntriesIn(root_), 1u);
}

TEST_F(FileIo, ReadWholeFileBoundsAndRefuses) {
  const std::string path = root_ + "/f";
  ASSERT_TRUE(WriteFileAtomic(path, "12345"));
  // A limit equal to the size reads the file. One byte less gives nullopt rather than a truncated
  // read.
  EXPECT_EQ(ReadWholeFile(path, 5), "12345");
  EXPECT_EQ(ReadWholeFile(path, 4), std::nullopt);
  EXPECT_EQ(ReadWholeFile(root_), std::nullopt);
  EXPECT_EQ(ReadWholeFile(root_ + "/none"), std::nullopt);
}

// A read that blocks would hang the test: it runs aside, and a writer frees it after a while.
std::optional<std::string> ReadAside(const std::string& path, bool* waited) {
  // The read runs on its own thread, and waited records whether it was still blocked after 10
  // seconds.
  auto read = std::async(std::launch::async, [path] { return ReadWholeFile(path); });
  *waited = read.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
  if (*waited) {
    // Opening a FIFO for writing without blocking, then closing it, gives a reader stuck on it
    // end-of-file, so the read returns and the test can end.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  return read.get();
}

TEST_F(FileIo, ReadFileHeadReadsOnlyTheStartOfRegularFiles) {
  const std::string path = root_ + "/Form.tfm";
  ASSERT_TRUE(WriteFileAtomic(path, std::string(100000, 'x').append("end")));
  // Only the first 68 bytes are read. A limit of 0 gives an empty string, and a shorter file gives
  // all it has.
  EXPECT_EQ(ReadFileHead(path, 68), std::string(68, 'x'));
  EXPECT_EQ(ReadFileHead(path, 0), "");
  ASSERT_TRUE(WriteFileAtomic(path, "short"));
  EXPECT_EQ(ReadFileHead(path, 68), "short");
  EXPECT_EQ(ReadFileHead(root_, 68), std::nullopt);
  EXPECT_EQ(ReadFileHead(root_ + "/none", 68), std::nullopt);
  const std::string fifo = root_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadFileHead(fifo, 68), std::nullopt);  // not waited on
}

TEST_F(FileIo, SpecialFilesAreRefusedWithoutWaiting) {
  const std::string fifo = root_ + "/x.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bool waited = false;
  EXPECT_EQ(ReadAside(fifo, &waited), std::nullopt);
  EXPECT_FALSE(waited);
  EXPECT_FALSE(FileExists(fifo));
  // /dev/null is a device, so it is refused like the FIFO without blocking.
  EXPECT_EQ(ReadAside("/dev/null", &waited), std::nullopt);  // a device
  EXPECT_FALSE(waited);
}

TEST_F(FileIo, AFileWithoutWriteBitsIsNotReplaceableForAnyUser) {
  const std::string path = root_ + "/Map.png";
  EXPECT_TRUE(MayReplaceFile(path));  // missing
  ASSERT_TRUE(WriteFileAtomic(path, "x"));
  struct Case {
    mode_t mode;
    bool replaceable;
  } cases[] = {{0644, true}, {0600, true}, {0464, true}, {0444, false}, {0400, false}, {0000, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(MayReplaceFile(path), c.replaceable) << std::oct << c.mode;
  }
  ::chmod(path.c_str(), 0644);
  // A missing parent gives true, because there is no existing file to protect.
  EXPECT_TRUE(MayReplaceFile(root_ + "/missing/Map.png"));  // nothing to keep; the write itself fails
}

TEST_F(FileIo, MakeDirectoryPathCreatesEveryLevel) {
  struct Case {
    std::string path;
    bool result;
  };
  ASSERT_TRUE(WriteFileAtomic(root_ + "/plain", "x"));
  // Both slashes and backslashes split the path and empty parts are skipped. Levels that already
  // exist succeed, and a plain file in the way fails.
  const Case cases[] = {
      {root_ + "/Data/bdeck", true},
      {root_ + "/Data/bdeck", true},    // existing levels are fine
      {root_ + "/a//b/", true},         // empty parts are skipped
      {root_ + "\\win\\style", true},   // a backslash separates too
      {root_ + "/plain/below", false},  // a file is in the way
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeDirectoryPath(c.path), c.result) << c.path;
  EXPECT_TRUE(FolderExists(root_ + "/a/b"));
  EXPECT_TRUE(FolderExists(root_ + "/win/style"));
}

TEST_F(FileIo, RemoveFileAndExistence) {
  const std::string path = root_ + "/gone";
  ASSERT_TRUE(WriteFileAtomic(path, "x"));
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(FolderExists(path));
  EXPECT_TRUE(RemoveFile(path));
  EXPECT_FALSE(FileExists(path));
  // RemoveFile returns true when the path is already absent, and false for a folder.
  EXPECT_TRUE(RemoveFile(path));    // already gone counts as removed
  EXPECT_FALSE(RemoveFile(root_));  // a folder is not removed
}

// Only a regular file with at least one byte holds data; links are followed.
TEST_F(FileIo, FileHoldsDataOnlyForANonEmptyRegularFile) {
  ASSERT_TRUE(WriteFileAtomic(root_ + "/full.tcl", "x"));
  ASSERT_TRUE(WriteFileAtomic(root_ + "/empty.tcl", ""));
  ASSERT_TRUE(MakeDirectoryPath(root_ + "/folder.tcl"));
  ASSERT_EQ(::mkfifo((root_ + "/fifo.tcl").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("full.tcl", (root_ + "/to-full.tcl").c_str()), 0);
  ASSERT_EQ(::symlink("empty.tcl", (root_ + "/to-empty.tcl").c_str()), 0);
  ASSERT_EQ(::symlink("missing.tcl", (root_ + "/dangling.tcl").c_str()), 0);
  struct Case {
    const char* name;
    bool holds;
  };
  const Case cases[] = {
      {"full.tcl", true},    {"to-full.tcl", true}, {"empty.tcl", false},    {"to-empty.tcl", false},
      {"folder.tcl", false}, {"fifo.tcl", false},   {"dangling.tcl", false}, {"missing.tcl", false},
  };
  // Links are followed, so a link to a file with data holds data. A dangling link, an empty file,
  // a folder or a FIFO does not.
  for (const Case& c : cases) EXPECT_EQ(FileHoldsData(root_ + "/" + c.name), c.holds) << c.name;
  EXPECT_FALSE(FileHoldsData(""));
}

TEST_F(FileIo, PrivateTemporaryFilesAreUniqueAndPrivate) {
  const std::string a = MakePrivateTempFile(".png");
  const std::string b = MakePrivateTempFile(".png");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.ends_with(".png"));
  EXPECT_TRUE(FileExists(a));
  struct stat st {};
  ASSERT_EQ(::stat(PrivateTempFolder().c_str(), &st), 0);
  // The temporary folder is open only to its owner: 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ProgramFolder, CanBePointedElsewhereAndJoinsWithOneSlash) {
  const std::string original = ProgramFolder();
  EXPECT_FALSE(original.empty());
  // Trailing slashes are trimmed. ProgramPath and JoinPath join with exactly one slash whatever
  // slashes the parts bring. An empty folder restores the executable's folder.
  SetProgramFolder("/tmp/prog///");
  EXPECT_EQ(ProgramFolder(), "/tmp/prog");
  EXPECT_EQ(ProgramPath("Settings.ini"), "/tmp/prog/Settings.ini");
  EXPECT_EQ(ProgramPath("/Data/bdeck"), "/tmp/prog/Data/bdeck");
  EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  SetProgramFolder("");
  EXPECT_EQ(ProgramFolder(), original);  // back to the executable's folder
}

// The folder and the name of a path split at its last "/" only; a path without one has the
// caller's folder ("." where a file is written beside it, "" where none is wanted).
TEST(ProgramFolder, FolderAndNameOfAPath) {
  struct Case {
    std::string_view path, folder, name;
  };
  // Only the last "/" is removed, so "a//b" keeps "a/". The root stays "/". A path without "/"
  // takes the folder passed in, which the loop checks with both "" and ".".
  const Case cases[] = {
      {"/usr/lib/Vantorel/Vantorel", "/usr/lib/Vantorel", "Vantorel"},
      {"Data/bdeck/bwp112014.tcl", "Data/bdeck", "bwp112014.tcl"},
      {"/Vantorel", "/", "Vantorel"},
      {"/", "/", ""},
      {"Data/bdeck/", "Data/bdeck", ""},
      {"a//b", "a/", "b"},
      {"C:\\Data\\a.dat", "", "C:\\Data\\a.dat"},  // a backslash is part of the name
      {"Vantorel", "", "Vantorel"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const bool slash = c.path.find('/') != std::string_view::npos;
    EXPECT_EQ(FolderOfPath(c.path, ""), c.folder) << c.path;
    EXPECT_EQ(FolderOfPath(c.path, "."), slash ? c.folder : ".") << c.path;
    EXPECT_EQ(NameOfPath(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace vantorel
