// The "Map.png" writer: in the caller's thread a save is done when it returns; on the worker a
// newer save of the file drops older ones, pixels changed under a save are saved as they were
// when it was asked for (copied, or for large pictures waited for), failures that report are
// kept and told once, and stopping waits for every save.
#include "mapview/map_png_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "mapview/map_picture.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/worker_gate.h"

namespace vantorel {
namespace {

// A picture of one colour with a few marks.
std::shared_ptr<MapPixels> Picture(std::uint32_t colour, int width = 320, int height = 240) {
  std::shared_ptr<MapPixels> pixels = MapPixels::Make(width, height);
  for (int i = 0; i < width * height; ++i) pixels->Data()[i] = 0xFF000000u | colour | static_cast<std::uint32_t>(i % 7);
  return pixels;
}

void Paint(MapPixels& pixels, std::uint32_t colour) {
  const int count = pixels.Width() * pixels.Height();
  for (int i = 0; i < count; ++i) pixels.Data()[i] = 0xFF000000u | colour;
}

std::vector<std::uint32_t> Words(const MapPixels& pixels) {
  return {pixels.Data(), pixels.Data() + static_cast<std::size_t>(pixels.Width()) * pixels.Height()};
}

std::vector<std::uint32_t> FileWords(const std::string& path) {
  const auto decoded = DecodePicture(ReadWholeFile(path).value_or(""));
  return decoded ? decoded->pixels : std::vector<std::uint32_t>{};
}

class MapPngWriterTest : public TempProgramFolderTest {
 protected:
  void TearDown() override {
    for (const auto& gate : gates_) gate->Open();  // a failed check leaves no worker held
    writer_.WaitAll();
    writer_.SetPauseForTesting(nullptr);
    TempProgramFolderTest::TearDown();
  }

  MapPngRequest Request(std::shared_ptr<MapPixels> pixels, const std::string& name, bool report = false) {
    return {std::move(pixels), Path(name), "", report, 1};
  }
  // From now on the worker is held the first time it comes to `where`, until the test opens
  // the gate or a caller waits for the worker (as a real encoding goes on until then).
  WorkerGate& HoldWorkerAt(MapPngPause where) {
    auto gate = std::make_shared<WorkerGate>();
    gates_.push_back(gate);
    writer_.SetPauseForTesting([gate, where](MapPngPause at) {
      if (at == MapPngPause::kCallerWaits) gate->Open();
      if (at == where) gate->Hold();
    });
    return *gate;
  }

  MapPngWriter writer_;
  std::vector<std::shared_ptr<WorkerGate>> gates_;
};

TEST_F(MapPngWriterTest, OffTheWorkerASaveIsDoneWhenItReturns) {
  const auto pixels = Picture(0x203040, 64, 32);
  MapPngRequest request = Request(pixels, "Map.png");
  request.first_path = Path("temp.png");
  const MapPngTicket save = writer_.Save(request);
  EXPECT_EQ(writer_.Outcome(save), MapPngOutcome::kWritten);
  EXPECT_EQ(FileWords(Path("Map.png")), Words(*pixels));
  EXPECT_EQ(ReadWholeFile(Path("temp.png")), ReadWholeFile(Path("Map.png"))) << "one encoding, copied";

  EXPECT_EQ(writer_.Wait(writer_.Save(Request(pixels, "missing/Map.png", true))), MapPngOutcome::kWriteFailed);
  EXPECT_TRUE(writer_.TakeFailures().empty()) << "the caller hears of it from the outcome";

  ASSERT_TRUE(WriteFileAtomic(Path("ro.png"), "mine"));
  chmod(Path("ro.png").c_str(), 0444);
  if (!MayReplaceFile(Path("ro.png"))) {
    EXPECT_EQ(writer_.Wait(writer_.Save(Request(pixels, "ro.png"))), MapPngOutcome::kWriteFailed);
    EXPECT_EQ(ReadWholeFile(Path("ro.png")), "mine");
  }
  chmod(Path("ro.png").c_str(), 0644);
}

TEST_F(MapPngWriterTest, OnTheWorkerANewerSaveOfTheFileTakesThePlaceOfOlderOnes) {
  writer_.SetOnWorker(true);
  // The worker is held in a save of another file while the five are queued.
  WorkerGate& gate = HoldWorkerAt(MapPngPause::kSaveUnderWay);
  const MapPngTicket busy = writer_.Save(Request(Picture(0x404040), "busy.png"));
  gate.WaitArrived();
  std::vector<std::shared_ptr<MapPixels>> pictures;
  std::vector<MapPngTicket> saves;
  for (std::uint32_t i = 0; i < 5; ++i) {
    pictures.push_back(Picture(0x101010 * (i + 1)));
    saves.push_back(writer_.Save(Request(pictures.back(), "Map.png")));
  }
  const MapPngTicket other = writer_.Save(Request(pictures[0], "other.png"));
  for (std::size_t i = 0; i + 1 < saves.size(); ++i) {
    EXPECT_EQ(writer_.Outcome(saves[i]), MapPngOutcome::kDropped) << "save " << i << " waited behind a newer one";
  }
  gate.Open();
  writer_.WaitAll();
  EXPECT_EQ(writer_.Outcome(saves.back()), MapPngOutcome::kWritten);
  EXPECT_EQ(writer_.Outcome(other), MapPngOutcome::kWritten) << "another file is not replaced by this one";
  EXPECT_EQ(FileWords(Path("Map.png")), Words(*pictures.back()));
  EXPECT_EQ(FileWords(Path("other.png")), Words(*pictures[0]));
  EXPECT_EQ(writer_.Outcome(busy), MapPngOutcome::kWritten);
  EXPECT_EQ(FileWords(Path("busy.png")), Words(*Picture(0x404040)));
}

TEST_F(MapPngWriterTest, OnTheWorkerANewerSaveOfTheFileStopsTheOneUnderWay) {
  writer_.SetOnWorker(true);
  WorkerGate& gate = HoldWorkerAt(MapPngPause::kSaveUnderWay);
  const auto older = Picture(0x0000C0);
  const auto newer = Picture(0xC00000);
  const MapPngTicket first = writer_.Save(Request(older, "Map.png"));
  gate.WaitArrived();
  const MapPngTicket second = writer_.Save(Request(newer, "Map.png"));
  gate.Open();
  EXPECT_EQ(writer_.Wait(first), MapPngOutcome::kDropped);
  EXPECT_EQ(writer_.Wait(second), MapPngOutcome::kWritten);
  EXPECT_EQ(FileWords(Path("Map.png")), Words(*newer));
}

TEST_F(MapPngWriterTest, PixelsChangedUnderASaveAreSavedAsTheyWereWhenAsked) {
  writer_.SetOnWorker(true);
  // Small pictures go on from a copy; with no room for copies the save is waited for.
  for (const std::size_t limit : {kMapPngCopyLimitBytes, std::size_t{0}}) {
    writer_.SetCopyLimit(limit);
    // The change meets the save waiting, or under way.
    for (const MapPngPause where : {MapPngPause::kBeforeNextSave, MapPngPause::kSaveUnderWay}) {
      const bool under_way = where == MapPngPause::kSaveUnderWay;
      SCOPED_TRACE("limit " + std::to_string(limit) + (under_way ? " under way" : " waiting"));
      WorkerGate& gate = HoldWorkerAt(where);
      const auto pixels = Picture(0x0000C0);
      const std::vector<std::uint32_t> asked = Words(*pixels);
      const MapPngTicket save = writer_.Save(Request(pixels, "Map.png"));
      gate.WaitArrived();
      writer_.BeforePixelsChange(pixels.get());
      if (limit == 0) {
        EXPECT_NE(writer_.Outcome(save), MapPngOutcome::kPending) << "waited for";
      } else if (!under_way) {
        EXPECT_FALSE(gate.IsOpen()) << "a waiting save takes a copy; the caller does not wait";
        EXPECT_EQ(writer_.Outcome(save), MapPngOutcome::kPending);
      } else {
        EXPECT_TRUE(gate.IsOpen()) << "the caller waited for the save under way to stop";
      }
      Paint(*pixels, 0xC00000);
      gate.Open();
      EXPECT_EQ(writer_.Wait(save), MapPngOutcome::kWritten);
      EXPECT_TRUE(FileWords(Path("Map.png")) == asked);
    }
  }
}

TEST_F(MapPngWriterTest, WhileALaterSaveIsComingASaveThatPixelsChangeUnderIsDropped) {
  writer_.SetOnWorker(true);
  writer_.SetLaterSaveComing(true);
  // Waiting: dropped at once, the caller does not wait.
  WorkerGate& held = HoldWorkerAt(MapPngPause::kBeforeNextSave);
  const auto pixels = Picture(0x0000C0);
  const MapPngTicket waiting = writer_.Save(Request(pixels, "Map.png"));
  held.WaitArrived();
  writer_.BeforePixelsChange(pixels.get());
  EXPECT_EQ(writer_.Outcome(waiting), MapPngOutcome::kDropped);
  EXPECT_FALSE(held.IsOpen());
  Paint(*pixels, 0xC00000);
  held.Open();
  // Under way: stopped before the caller goes on.
  WorkerGate& under_way = HoldWorkerAt(MapPngPause::kSaveUnderWay);
  const MapPngTicket running = writer_.Save(Request(pixels, "Map.png"));
  under_way.WaitArrived();
  writer_.BeforePixelsChange(pixels.get());
  EXPECT_EQ(writer_.Outcome(running), MapPngOutcome::kDropped);
  writer_.WaitAll();
  EXPECT_FALSE(FileExists(Path("Map.png")));
  writer_.SetLaterSaveComing(false);
}

TEST_F(MapPngWriterTest, FailuresThatReportAreKeptAndToldOnce) {
  std::atomic<int> told{0};
  writer_.SetFailureNotifier([&told] { ++told; });
  writer_.SetOnWorker(true);
  const auto pixels = Picture(0x404040, 32, 32);
  const MapPngTicket reported = writer_.Save(Request(pixels, "missing/Map.png", true));
  const MapPngTicket quiet = writer_.Save(Request(pixels, "missing/other.png", false));
  writer_.WaitAll();
  EXPECT_EQ(writer_.Outcome(reported), MapPngOutcome::kWriteFailed);
  EXPECT_EQ(writer_.Outcome(quiet), MapPngOutcome::kWriteFailed);
  EXPECT_EQ(told.load(), 1);
  EXPECT_EQ(writer_.TakeFailures(), std::vector<MapPngOutcome>{MapPngOutcome::kWriteFailed});
  EXPECT_TRUE(writer_.TakeFailures().empty());
}

TEST_F(MapPngWriterTest, StoppingWaitsForEverySaveAndTheWorkerComesBackForTheNext) {
  writer_.SetOnWorker(true);
  const auto pixels = Picture(0x808080);
  for (const char* name : {"a.png", "b.png", "c.png"}) writer_.Save(Request(pixels, name));
  writer_.Stop();
  for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_EQ(FileWords(Path(name)), Words(*pixels)) << name;
  EXPECT_EQ(writer_.Wait(writer_.Save(Request(pixels, "d.png"))), MapPngOutcome::kWritten);
  writer_.SetOnWorker(false);
  EXPECT_TRUE(FileExists(Path("d.png")));
}

}  // namespace
}  // namespace vantorel
