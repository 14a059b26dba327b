/*
 * Checks that each converter writes its text to three places: a kept copy under Data/bdeck,
 * Data/radii or Data/forecast with the given name, a fixed file T2.tcl, T4.rad or T3.log, and an
 * optional target path. ConverterWriteResult reports each write with its own flag. Refused names
 * and failed writes must still leave no previous storm in the fixed file, and no temporary files
 * may remain.
 */
#include "tracks/converter_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "track_test_support.h"
#include "tracks/bdeck_converter.h"
#include "tracks/forecast_converter.h"
#include "tracks/radii_converter.h"

namespace vantorel {
namespace {

using testing_support::AtcfPath;
using testing_support::ReadFixture;

class ConverterOutput : public testing_support::TempProgramFolder {};

TEST_F(ConverterOutput, EachConverterWritesTheSameBytesToAllThreePlaces) {
  const std::string bdeck = ReadFixture(AtcfPath("bwp032014.dat"));
  const std::string fst = ReadFixture(testing_support::GoldenPath("wp092014_forecast.fst"));
  struct Case {
    ConverterWriteResult result;
    std::string expected, kept, fixed, target;
  };
  // Each result is paired with the converter's text function on the same input, so every file must
  // equal the plain conversion.
  const Case cases[] = {
      {ConvertBdeckToTcl(bdeck, "bwp032014.tcl", Path("out.tcl")), BdeckToTclText(bdeck), "Data/bdeck/bwp032014.tcl",
       "T2.tcl", "out.tcl"},
      {ConvertBdeckToRadii(bdeck, "bwp032014.rad", RadiiMode::kTropical, Path("out.rad")),
       BdeckToRadiiText(bdeck, RadiiMode::kTropical), "Data/radii/bwp032014.rad", "T4.rad", "out.rad"},
      {ConvertFstToLog(fst, "wp09.log", Path("out.log")), FstToLogText(fst), "Data/forecast/wp09.log", "T3.log",
       "out.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixed);
    EXPECT_TRUE(c.result.AllWritten());
    // An empty expected text would let empty files pass.
    ASSERT_FALSE(c.expected.empty());
    EXPECT_EQ(ReadFixture(Path(c.kept)), c.expected);
    EXPECT_EQ(ReadFixture(Path(c.fixed)), c.expected);
    EXPECT_EQ(ReadFixture(Path(c.target)), c.expected);
  }
}

TEST_F(ConverterOutput, EmptyInputWritesEmptyFilesAndNoTargetMeansNone) {
  // An empty target skips that write, and AllWritten is still true.
  EXPECT_TRUE(ConvertBdeckToTcl("", "empty.tcl", "").AllWritten());
  EXPECT_EQ(ReadFixture(Path("T2.tcl")), "@ TCL 1.1\r\n");
  EXPECT_TRUE(ConvertBdeckToRadii("", "empty.rad", RadiiMode::kAll, "").AllWritten());
  EXPECT_EQ(ReadFixture(Path("Data/radii/empty.rad")), "");
  EXPECT_TRUE(ConvertFstToLog("", "empty.log", "").AllWritten());
  EXPECT_EQ(ReadFixture(Path("T3.log")), "");
}

TEST_F(ConverterOutput, ExistingFilesAreReplaced) {
  // The old content is longer, so any leftover tail would show. The second call writes over files
  // that already exist.
  ASSERT_TRUE(WriteFileAtomic(Path("T2.tcl"), "old storm, much longer than the new file"));
  ConvertBdeckToTcl("", "b.tcl", "");
  ConvertBdeckToTcl("", "b.tcl", "");
  EXPECT_EQ(ReadFixture(Path("T2.tcl")), "@ TCL 1.1\r\n");
  EXPECT_EQ(ReadFixture(Path("Data/bdeck/b.tcl")), "@ TCL 1.1\r\n");
}

TEST_F(ConverterOutput, NamesThatAreNotOneFileAreRefusedAndThePreviousStormIsGone) {
  // The length 7 keeps the NUL byte inside the name.
  const std::string names[] = {"", ".", "..", "../T2.tcl", "a/b.tcl", "a\\b.tcl", std::string("a\0b.tcl", 7)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteFileAtomic(Path("T2.tcl"), "previous storm"));
    const ConverterWriteResult r = ConvertBdeckToTcl("", name, Path("target.tcl"));
    EXPECT_FALSE(r.name_accepted);
    // A refused name still removes the fixed file of the previous storm.
    EXPECT_FALSE(FileExists(Path("T2.tcl")));
    EXPECT_FALSE(FileExists(Path("target.tcl")));
    EXPECT_FALSE(FileExists(Path("Data/T2.tcl")));
  }
  EXPECT_TRUE(IsSingleFileName("b.tcl"));
  // Leading dots alone do not make a name refused.
  EXPECT_TRUE(IsSingleFileName("...tcl"));
}

TEST_F(ConverterOutput, FailedWritesAreReportedAndNeverLeaveThePreviousStorm) {
  ASSERT_TRUE(WriteFileAtomic(Path("T4.rad"), "previous storm"));
  // A plain file named Data blocks the kept copy, and the target's folder does not exist. Only the
  // fixed file is written, so T4.rad ends up empty.
  ASSERT_TRUE(WriteFileAtomic(Path("Data"), "a file where the Data folder should be"));
  const ConverterWriteResult r = ConvertBdeckToRadii("", "b.rad", RadiiMode::kAll, Path("no/such/t.rad"));
  EXPECT_TRUE(r.name_accepted);
  EXPECT_FALSE(r.kept_copy_written);
  EXPECT_FALSE(r.target_written);
  EXPECT_TRUE(r.fixed_file_written);
  EXPECT_FALSE(r.AllWritten());
  EXPECT_EQ(ReadFixture(Path("T4.rad")), "");

  // The fixed name taken by a folder: the write fails and is reported.
  ASSERT_TRUE(MakeDirectoryPath(Path("T3.log/inside")));
  EXPECT_FALSE(ConvertFstToLog("", "f.log", "").fixed_file_written);
  // A NUL inside the target would name another file: refused.
  EXPECT_FALSE(ConvertFstToLog("", "f.log", Path("t.log") + std::string(1, '\0') + "x").target_written);
  EXPECT_FALSE(FileExists(Path("t.log")));
}

TEST_F(ConverterOutput, NoTemporaryFilesAreLeftBehind) {
  ConvertFstToLog(ReadFixture(testing_support::GoldenPath("wp092014_forecast.fst")), "f.log", Path("t.log"));
  int entries = 0;
  // Temporary files start with ".vt-". Any other leftover would raise the count.
  for (const auto& e : std::filesystem::directory_iterator(folder_)) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".vt-")) << e.path();
    ++entries;
  }
  EXPECT_EQ(entries, 3);  // Data, T3.log, t.log
}

}  // namespace
}  // namespace vantorel
