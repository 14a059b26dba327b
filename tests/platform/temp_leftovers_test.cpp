// Leftovers of killed runs: names carry the process id, a start removes what processes that
// no longer run left behind, and the ends that skip the exit handlers still remove the
// private temporary folder.
#include "platform/temp_leftovers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/runtime_error.h"
#include "tests/support/ended_process.h"
#include "tests/support/private_folder_child.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;

using testing_support::EndedProcess;

// TMPDIR pointed at a fresh folder for the test; the private folder already made stays where it is.
class TempLeftovers : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)PrivateTempFolder();
    root_ = PrivateTempFolder() + "/leftovers";
    fs::remove_all(root_);
    fs::create_directories(root_ + "/tmp");
    fs::create_directories(root_ + "/prog/Data/bdeck/deeper/deepest");
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", saved_.c_str(), 1);
    }
    fs::remove_all(root_);
  }
  std::string Touch(const std::string& relative) const {
    const std::string path = root_ + "/" + relative;
    EXPECT_TRUE(WriteFileAtomic(path, "x"));
    return path;
  }
  std::string root_, saved_;
};

TEST(TempNames, TheOwnerIsReadFromTheName) {
  struct Case {
    const char* name;
    const char* prefix;
    pid_t owner;
  } cases[] = {{"vantorel-1234-aB3xZ9", "vantorel-", 1234},
               {".vt-77-Qw12Er", ".vt-", 77},
               {"vantorel-aB3xZ9", "vantorel-", 0},
               {"vantorel-1234-short", "vantorel-", 0},
               {"vantorel--aB3xZ9", "vantorel-", 0},
               {"vantorel-0-aB3xZ9", "vantorel-", 0},
               {"vantorel-99999999999-aB3xZ9", "vantorel-", 0},
               {".vt-12-aB3xZ9", "vantorel-", 0},
               {"vantorel-12x-aB3xZ9", "vantorel-", 0}};
  for (const Case& c : cases) EXPECT_EQ(TempNameOwner(c.name, c.prefix), c.owner) << c.name;
  EXPECT_TRUE(ProcessRuns(::getpid()));
  EXPECT_TRUE(ProcessRuns(1));  // another user's process runs too
  EXPECT_FALSE(ProcessRuns(EndedProcess()));
  EXPECT_FALSE(ProcessRuns(0));
}

TEST_F(TempLeftovers, OnlyThisUsersLeftoversOfEndedProcessesAreRemoved) {
  const pid_t ended = EndedProcess();
  const std::string gone = std::to_string(ended), alive = std::to_string(::getpid());
  fs::create_directories(root_ + "/tmp/vantorel-" + gone + "-abcDEF/inner");
  fs::create_directories(root_ + "/tmp/vantorel-" + alive + "-abcDEF");  // a running instance's
  fs::create_directories(root_ + "/tmp/vantorel-abcDEF");                // no owner in the name
  fs::create_directories(root_ + "/tmp/other-" + gone + "-abcDEF");
  fs::create_directory_symlink(root_ + "/prog", root_ + "/tmp/vantorel-" + gone + "-linkto");
  Touch("tmp/vantorel-" + gone + "-notdir");  // not a folder
  const std::string removed[] = {Touch("prog/.vt-" + gone + "-abcDEF"), Touch("prog/Data/.vt-" + gone + "-abcDEF"),
                                 Touch("prog/Data/bdeck/.vt-" + gone + "-abcDEF")};
  const std::string kept[] = {Touch("prog/.vt-" + alive + "-abcDEF"), Touch("prog/.vt-abcDEF"),
                              Touch("prog/Settings.ini"), Touch("prog/Data/bdeck/deeper/.vt-" + gone + "-abcDEF")};

  const LeftoverCount count = RemoveLeftoverTemporaries(root_ + "/prog");
  EXPECT_EQ(count.folders, 1);
  EXPECT_EQ(count.files, 3);
  EXPECT_FALSE(fs::exists(root_ + "/tmp/vantorel-" + gone + "-abcDEF"));
  for (const char* stays : {"vantorel-abcDEF", "other-"}) {
    bool found = false;
    for (const auto& e : fs::directory_iterator(root_ + "/tmp"))
      found |= e.path().filename().string().starts_with(stays);
    EXPECT_TRUE(found) << stays;
  }
  EXPECT_TRUE(fs::exists(root_ + "/tmp/vantorel-" + alive + "-abcDEF"));
  EXPECT_TRUE(fs::is_symlink(root_ + "/tmp/vantorel-" + gone + "-linkto"));
  EXPECT_TRUE(fs::exists(root_ + "/prog/Settings.ini"));  // never followed through the link
  for (const std::string& path : removed) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

// A folder the user chose (the export folder): its own atomic-write leftovers only.
TEST_F(TempLeftovers, InAChosenFolderOnlyItsOwnLeftoversOfEndedProcessesAreRemoved) {
  const std::string gone = std::to_string(EndedProcess()), alive = std::to_string(::getpid());
  fs::create_directories(root_ + "/out/sub");
  const std::string removed = Touch("out/.vt-" + gone + "-abcDEF");
  const std::string target = Touch("out/storm.png");
  const std::string kept[] = {Touch("out/.vt-" + alive + "-abcDEF"), Touch("out/.vt-abcDEF"), target,
                              Touch("out/sub/.vt-" + gone + "-abcDEF"), root_ + "/out/.vt-" + gone + "-linkto"};
  fs::create_symlink(target, kept[4]);

  EXPECT_EQ(RemoveLeftoverWritesIn(root_ + "/out"), 1);
  EXPECT_FALSE(fs::exists(removed));
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_symlink(kept[4]));
  EXPECT_EQ(RemoveLeftoverWritesIn(""), 0);
  EXPECT_EQ(RemoveLeftoverWritesIn(root_ + "/missing"), 0);
}

TEST_F(TempLeftovers, AWriteKilledHalfWayLeavesATemporaryThatCarriesItsProcessAndIsRemovedLater) {
  const std::string target = root_ + "/prog/Settings.ini";
  const pid_t child = ::fork();
  if (child == 0) {
    // The file size limit ends the child with SIGXFSZ in the middle of its write.
    rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    WriteFileAtomic(target, std::string(100000, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string leftover;
  for (const auto& e : fs::directory_iterator(root_ + "/prog")) {
    if (e.path().filename().string().starts_with(".vt-")) leftover = e.path().filename().string();
  }
  EXPECT_EQ(TempNameOwner(leftover, ".vt-"), child) << leftover;
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(RemoveLeftoverTemporaries(root_ + "/prog").files, 1);
  EXPECT_TRUE(fs::is_empty(root_ + "/prog/Data/bdeck/deeper/deepest"));
  for (const auto& e : fs::directory_iterator(root_ + "/prog")) EXPECT_TRUE(e.is_directory()) << e.path();
}

// Keeps this process's write record in a folder for one test and stops keeping it afterwards.
class KeptWriteRecord {
 public:
  explicit KeptWriteRecord(const std::string& folder) { KeepWriteRecordIn(folder); }
  ~KeptWriteRecord() { KeepWriteRecordIn(""); }
  KeptWriteRecord(const KeptWriteRecord&) = delete;
  KeptWriteRecord& operator=(const KeptWriteRecord&) = delete;
};

std::string RecordOf(const std::string& program_folder, pid_t pid) {
  return program_folder + "/" + std::string(kWriteRecordPrefix) + std::to_string(pid);
}

// Resolved folders, each ended by a NUL, as a record holds them.
std::string RecordText(std::initializer_list<std::string> folders) {
  std::string text;
  for (const std::string& folder : folders) text += fs::canonical(folder).string() + '\0';
  return text;
}

// Atomic writes note the folders a start would not sweep otherwise, each once, and go ahead
// when the record cannot be written; a clean end removes the record.
TEST_F(TempLeftovers, WritesNoteTheFoldersAStartDoesNotSweepOnce) {
  const std::string prog = root_ + "/prog", record = RecordOf(prog, ::getpid());
  const std::string private_folder = root_ + "/tmp/vantorel-" + std::to_string(::getpid()) + "-abcDEF";
  fs::create_directories(private_folder);
  fs::create_directories(root_ + "/out");
  fs::create_directory_symlink(root_ + "/out", root_ + "/outlink");
  {
    const KeptWriteRecord kept(prog);
    for (const char* relative : {"prog/Settings.ini", "prog/Data/bdeck/a.tcl", "prog/Data/bdeck/deeper/a.tcl",
                                 "out/a.png", "out/b.png", "outlink/c.png", "prog/Data/bdeck/deeper/b.tcl"}) {
      Touch(relative);
    }
    EXPECT_TRUE(WriteFileAtomic(private_folder + "/x.png", "x"));
    EXPECT_EQ(ReadWholeFile(record).value_or("<none>"), RecordText({prog + "/Data/bdeck/deeper", root_ + "/out"}));

    RemoveOwnWriteRecord();
    EXPECT_FALSE(fs::exists(record));
    // Still kept after the end: a late write is noted again, in a record the next start takes.
    Touch("out/d.png");
    EXPECT_EQ(ReadWholeFile(record).value_or("<none>"), RecordText({root_ + "/out"}));
    RemoveOwnWriteRecord();

    // A folder in the record's place: the write goes ahead, nothing is noted.
    fs::create_directory(record);
    Touch("out/e.png");
    EXPECT_TRUE(fs::is_directory(record));
    fs::remove(record);
  }
  // No record kept: nothing written beside the program.
  Touch("out/f.png");
  EXPECT_FALSE(fs::exists(record));
  EXPECT_TRUE(fs::exists(root_ + "/out/f.png"));
}

// A start takes the records of processes that ended: their own temporaries in the folders they
// noted go, then the records; nothing else does.
TEST_F(TempLeftovers, AStartTakesTheRecordsOfEndedProcessesAndOnlyTheirTemporaries) {
  const std::string prog = root_ + "/prog";
  for (const char* folder : {"out/sub", "live", "torn", "big", "elsewhere"})
    fs::create_directories(root_ + "/" + folder);
  // A capture to a folder outside the program folder, killed half-way by the file size limit.
  const pid_t killed = ::fork();
  if (killed == 0) {
    KeepWriteRecordIn(prog);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    WriteFileAtomic(root_ + "/out/storm.png", std::string(100000, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string killed_temp;
  for (const auto& e : fs::directory_iterator(root_ + "/out")) {
    if (e.path().filename().string().starts_with(kAtomicTempPrefix)) killed_temp = e.path().string();
  }
  ASSERT_EQ(TempNameOwner(fs::path(killed_temp).filename().string(), kAtomicTempPrefix), killed) << killed_temp;

  const std::string k = std::to_string(killed), other = std::to_string(EndedProcess());
  const std::string torn = std::to_string(EndedProcess()), big = std::to_string(EndedProcess());
  const std::string self = std::to_string(::getpid());
  const auto put = [this](const std::string& relative, const std::string& bytes) {
    EXPECT_TRUE(WriteFileAtomic(root_ + "/" + relative, bytes));
    return root_ + "/" + relative;
  };
  std::string oversized;
  while (oversized.size() <= kMaxWriteRecordBytes) oversized += RecordText({root_ + "/big"});
  fs::create_symlink(root_ + "/out/storm.png", root_ + "/out/.vt-" + k + "-linkto");
  struct Case {
    std::string what, path;
    bool stays;
  } cases[] = {
      {"the killed write's temporary", killed_temp, false},
      {"the killed process's record", RecordOf(prog, killed), false},
      {"another ended process's temporary", put("out/.vt-" + other + "-abcDEF", "x"), true},
      {"its record, naming another folder", put("prog/.vt-folders-" + other, RecordText({root_ + "/elsewhere"})),
       false},
      {"a link named like a temporary", root_ + "/out/.vt-" + k + "-linkto", true},
      {"a file of another name", put("out/.vt-" + k, "x"), true},
      {"a temporary in a folder inside", put("out/sub/.vt-" + k + "-abcDEF", "x"), true},
      {"a running process's temporary", put("live/.vt-" + self + "-abcDEF", "x"), true},
      {"its record", put("prog/.vt-folders-" + self, RecordText({root_ + "/live"})), true},
      {"a temporary a torn record names", put("torn/.vt-" + torn + "-abcDEF", "x"), true},
      {"the torn record", put("prog/.vt-folders-" + torn, fs::canonical(root_ + "/torn").string()), false},
      {"a temporary an oversized record names", put("big/.vt-" + big + "-abcDEF", "x"), true},
      {"the oversized record", put("prog/.vt-folders-" + big, oversized), false},
  };
  // The records are no temporaries: the program folder's sweep, which runs first, leaves them.
  RemoveLeftoverTemporaries(prog);
  for (const Case& c : cases) EXPECT_TRUE(fs::exists(fs::symlink_status(c.path))) << c.what;

  EXPECT_EQ(RemoveLeftoverWritesOfRecords(prog), 1);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), c.stays) << c.what;
  EXPECT_EQ(RemoveLeftoverWritesOfRecords(""), 0);
}

// The end after a runtime error skips the exit handlers; the private folder goes all the same.
TEST(TempLeftoversEnd, ARuntimeErrorRemovesThePrivateFolderItsProcessMade) {
  // A child of a process that made its folder already shares it and must not remove it.
  const auto ended = testing_support::RunPrivateFolderChild([] { RaiseRuntimeError(9, "Subscript out of range"); });
  EXPECT_EQ(ended.exit_code, 255);
  ASSERT_FALSE(ended.folder.empty());
  // The child made it: gone. The parent's (tests run in one process): kept.
  EXPECT_EQ(fs::exists(ended.folder), !ended.childs_own);
}

}  // namespace
}  // namespace vantorel
