#include "platform/unchanged_file_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/file_io.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

class UnchangedFileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("cache-");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { RemoveTestFolder(folder_); }

  std::string File(const std::string& name) const { return folder_ + "/" + name; }

  // The clock the caches take a read's time from: `now_` when set, else 60 s after the wall
  // clock, so a file a test has just written counts as changed long before it was read.
  UnchangedFileCache<std::string>::Clock TestClock() {
    return [this] {
      if (now_) return *now_;
      timespec now = WallClockNow();
      now.tv_sec += 60;
      return now;
    };
  }

  // Parses into a copy of the bytes and counts the parses.
  std::shared_ptr<const std::string> Get(UnchangedFileCache<std::string>& cache, const std::string& path) {
    return cache.Get(path, 1 << 20, [this](std::string bytes) {
      ++parses_;
      return std::make_shared<const std::string>(std::move(bytes));
    });
  }

  std::string folder_;
  int parses_ = 0;
  std::optional<timespec> now_;
};

TEST_F(UnchangedFileCacheTest, AnUnchangedFileIsParsedOnceAndAChangedOneAgain) {
  UnchangedFileCache<std::string> cache(4, 1 << 20, TestClock());
  const std::string a = File("a.ini");
  ASSERT_TRUE(WriteFileAtomic(a, "one"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(*Get(cache, a), "one");
  EXPECT_EQ(parses_, 1);

  ASSERT_TRUE(WriteFileAtomic(a, "two"));  // same size
  EXPECT_EQ(*Get(cache, a), "two");
  EXPECT_EQ(*Get(cache, a), "two");
  EXPECT_EQ(parses_, 2);

  ASSERT_EQ(::chmod(a.c_str(), 0600), 0);  // only the change time moves
  EXPECT_EQ(*Get(cache, a), "two");
  EXPECT_EQ(parses_, 3);

  cache.Forget(a);
  EXPECT_EQ(*Get(cache, a), "two");
  EXPECT_EQ(parses_, 4);

  ASSERT_TRUE(RemoveFile(a));
  EXPECT_EQ(Get(cache, a), nullptr);
  ASSERT_EQ(::mkfifo(a.c_str(), 0600), 0);  // never waited on
  EXPECT_EQ(Get(cache, a), nullptr);
}

// Another program's same-size rewrite within one tick of a coarse file-system clock (FAT
// counts 2 s steps) keeps the stamp, so a copy read in the tick its file changed in, or
// before it, could be stale: the next lookup reads and parses the file again.
TEST_F(UnchangedFileCacheTest, ACopyReadWithinTwoSecondsOfItsFilesChangeIsNotTrusted) {
  struct Case {
    const char* what;
    timespec after_change;  // the read's time, after the file's change time
    int parses;             // of two lookups
  } cases[] = {
      {"read 1 s after the change", {1, 0}, 2},
      {"read 1.999999999 s after", {1, 999999999}, 2},
      {"read 2 s after", {2, 0}, 1},
      {"read 3 s after", {3, 0}, 1},
      {"read 1 s before it (a clock behind the file's)", {-1, 0}, 2},
  };
  const std::string a = File("a.ini");
  ASSERT_TRUE(WriteFileAtomic(a, "one"));
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  const auto at = [&st](timespec after) {
    timespec t{st.st_ctim.tv_sec + after.tv_sec, st.st_ctim.tv_nsec + after.tv_nsec};
    if (t.tv_nsec >= 1000000000) t = {t.tv_sec + 1, t.tv_nsec - 1000000000};
    return t;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnchangedFileCache<std::string> cache(4, 1 << 20, TestClock());
    parses_ = 0;
    now_ = at(c.after_change);
    EXPECT_EQ(*Get(cache, a), "one");
    EXPECT_EQ(*Get(cache, a), "one");
    EXPECT_EQ(parses_, c.parses);
    // Once a read lies far enough after the change, its copy is kept.
    now_ = at({3, 0});
    EXPECT_EQ(*Get(cache, a), "one");
    EXPECT_EQ(*Get(cache, a), "one");
    EXPECT_EQ(parses_, c.parses == 2 ? 3 : 1);
  }
}

TEST_F(UnchangedFileCacheTest, KeepsTheMostRecentlyUsedFilesWithinItsBounds) {
  UnchangedFileCache<std::string> cache(2, 10, TestClock());
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(WriteFileAtomic(File(name), "1234"));
  Get(cache, File("a"));
  Get(cache, File("b"));
  Get(cache, File("a"));  // "a" used last: "b" goes when "c" comes
  Get(cache, File("c"));
  EXPECT_EQ(parses_, 3);
  Get(cache, File("a"));
  EXPECT_EQ(parses_, 3);
  Get(cache, File("b"));
  EXPECT_EQ(parses_, 4);

  // A file larger than all the room is still answered, and kept alone.
  ASSERT_TRUE(WriteFileAtomic(File("big"), std::string(64, 'x')));
  EXPECT_EQ(Get(cache, File("big"))->size(), 64u);
  EXPECT_EQ(Get(cache, File("big"))->size(), 64u);
  EXPECT_EQ(parses_, 5);
  Get(cache, File("a"));
  EXPECT_EQ(parses_, 6);
}

TEST_F(UnchangedFileCacheTest, AFileTooLargeToReadGivesNothing) {
  UnchangedFileCache<std::string> cache(2, 1 << 20, TestClock());
  ASSERT_TRUE(WriteFileAtomic(File("a"), "12345"));
  EXPECT_EQ(cache.Get(File("a"), 4, [](std::string b) { return std::make_shared<const std::string>(b); }), nullptr);
  EXPECT_EQ(*cache.Get(File("a"), 5, [](std::string b) { return std::make_shared<const std::string>(b); }), "12345");
}

}  // namespace
}  // namespace vantorel
