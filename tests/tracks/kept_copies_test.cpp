// Where the kept copies are: the names and folders asked for by storm id and by opened file,
// and that each converter writes its copy exactly there.
#include "tracks/kept_copies.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "track_test_support.h"
#include "tracks/bdeck_converter.h"
#include "tracks/forecast_converter.h"
#include "tracks/radii_converter.h"

namespace vantorel {
namespace {

using testing_support::AtcfPath;
using testing_support::GoldenPath;
using testing_support::ReadFixture;

class KeptCopies : public testing_support::TempProgramFolder {};

// Writes the copy with the converter of its kind; returns what that converter makes of `text`.
std::string Convert(const KeptCopyFile& copy, const std::string& text) {
  switch (copy.kind) {
    case KeptCopy::kTrack:
      EXPECT_TRUE(ConvertBdeckToTcl(text, copy.name, "").AllWritten());
      return BdeckToTclText(text);
    case KeptCopy::kForecast:
      EXPECT_TRUE(ConvertFstToLog(text, copy.name, "").AllWritten());
      return FstToLogText(text);
    case KeptCopy::kRadii:
      EXPECT_TRUE(ConvertBdeckToRadii(text, copy.name, RadiiMode::kAll, "").AllWritten());
      return BdeckToRadiiText(text, RadiiMode::kAll);
  }
  return {};
}

TEST_F(KeptCopies, EachCopyIsWrittenByItsConverterWhereItsPathSays) {
  const std::string bdeck = ReadFixture(AtcfPath("bwp032014.dat"));
  const std::string fst = ReadFixture(GoldenPath("wp092014_forecast.fst"));
  struct Case {
    KeptCopyFile copy;
    const std::string& input;
    const char* relative;  // under the program folder
  } cases[] = {
      // A downloaded storm's copies, by its id: the b-deck's and the forecast's radii apart.
      {StormCopyFile(StormCopy::kBdeckTrack, "wp032014"), bdeck, "Data/bdeck/bwp032014.tcl"},
      {StormCopyFile(StormCopy::kBdeckRadii, "wp032014"), bdeck, "Data/radii/bwp032014.rad"},
      {StormCopyFile(StormCopy::kForecast, "wp092014"), fst, "Data/forecast/wp092014.log"},
      {StormCopyFile(StormCopy::kForecastRadii, "wp092014"), fst, "Data/radii/fwp092014.rad"},
      // An opened file's copies, by its stem with the dot: no "b" or "f", the stem tells them apart.
      {OpenedFileCopy(KeptCopy::kTrack, "TRACK."), bdeck, "Data/bdeck/TRACK.tcl"},
      {OpenedFileCopy(KeptCopy::kRadii, "TRACK."), bdeck, "Data/radii/TRACK.rad"},
      {OpenedFileCopy(KeptCopy::kForecast, "wp092014_forecast."), fst, "Data/forecast/wp092014_forecast.log"},
      {OpenedFileCopy(KeptCopy::kRadii, "wp092014_forecast."), fst, "Data/radii/wp092014_forecast.rad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    EXPECT_EQ(c.copy.Path(), ProgramPath(c.relative));
    EXPECT_EQ(c.copy.Path(), Path(c.relative));
    const std::string expected = Convert(c.copy, c.input);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadFixture(c.copy.Path()), expected);
  }
}

// A storm's b-deck radii and its forecast's radii never overwrite each other; an opened
// b-deck and an opened forecast of different stems neither.
TEST_F(KeptCopies, RadiiCopiesOfOneStormStayApart) {
  EXPECT_NE(StormCopyFile(StormCopy::kBdeckRadii, "wp012023").Path(),
            StormCopyFile(StormCopy::kForecastRadii, "wp012023").Path());
  EXPECT_EQ(StormCopyFile(StormCopy::kBdeckRadii, "wp012023").name, "bwp012023.rad");
  EXPECT_EQ(StormCopyFile(StormCopy::kForecastRadii, "wp012023").name, "fwp012023.rad");
  EXPECT_EQ(StormCopyFile(StormCopy::kBdeckTrack, "wp012023").name, "bwp012023.tcl");
  EXPECT_EQ(StormCopyFile(StormCopy::kForecast, "wp012023").name, "wp012023.log");
  EXPECT_EQ(OpenedFileCopy(KeptCopy::kRadii, "bwp012023.").name, "bwp012023.rad");
}

TEST_F(KeptCopies, FoldersAndDownloads) {
  EXPECT_EQ(KeptCopyFolders(), (std::array<std::string_view, 3>{"Data/bdeck", "Data/forecast", "Data/radii"}));
  for (const KeptCopy kind : {KeptCopy::kTrack, KeptCopy::kForecast, KeptCopy::kRadii}) {
    EXPECT_EQ(KeptCopyFolder(kind), KeptCopyFolders()[static_cast<std::size_t>(kind)]);
    const KeptCopyFile copy = OpenedFileCopy(kind, "x.");
    EXPECT_EQ(copy.Path(), ProgramPath(std::string(KeptCopyFolder(kind)) + "/" + copy.name));
  }
  EXPECT_EQ(DownloadPath("bwp012023.dat"), Path("Data/Download/bwp012023.dat"));
  EXPECT_EQ(ProgramPath(kDownloadFolder), Path("Data/Download"));
}

}  // namespace
}  // namespace vantorel
