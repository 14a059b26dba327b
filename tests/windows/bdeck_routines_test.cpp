// The b-deck window's routines without a window: settings, the listing cache, items and
// times, the command that opens the window and draws, and the automatic mode against the
// loopback servers.
#include "windows/bdeck_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/remote_download.h"
#include "online/remote_sources.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/modal_window.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/online/local_servers.h"
#include "tests/support/temp_program_folder.h"
#include "tracks/bdeck_converter.h"
#include "windows/draw/bdeck_opener.h"

namespace vantorel {
namespace {

using testing_online::Servers;
using Items = std::vector<std::string>;

constexpr WallMinutes kDay20230915 = 19615LL * 1440;  // 2023-09-15 00:00

std::string Testdata(const std::string& name) {
  return ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name).value_or("<missing>");
}

TEST(ListingTime, BothFormsAnyMonthCaseZonesAndBadTexts) {
  struct Case {
    const char* text;
    double dat_zone, local_zone;
    std::optional<WallMinutes> minutes;
  };
  const Case cases[] = {
      {"15-Sep-2023 02:00", 0, 8, kDay20230915 + 600},  // 10:00 local
      {"2023-09-15 02:00", 0, 8, kDay20230915 + 600},
      {"15-SEP-2023 02:00", 0, 8, kDay20230915 + 600},
      {"15-sep-2023 02:00", 0, 0, kDay20230915 + 120},
      {"5-Sep-2023 2:05", 0, 0, kDay20230915 - 10 * 1440 + 125},
      {"2023-09-15 12:00 ", 0, 0, kDay20230915 + 720},  // web pages of the newer form end in a blank
      {"2023-09-15 12:00:59", 0, 0, kDay20230915 + 720},
      {"2023-09-15 00:00", 0, 5.5, kDay20230915 + 330},
      {"2023-09-15 00:00", 8, 0, kDay20230915 - 480},
      {"2023-09-15 00:00", 0, -0.01, kDay20230915},  // the shift is truncated to whole minutes
      {"29-Feb-2024 00:00", 0, 0, kDay20230915 + 167LL * 1440},
      {"29-Feb-2023 00:00", 0, 0, std::nullopt},
      {"2023-13-01 00:00", 0, 0, std::nullopt},
      {"2023-09-15 24:00", 0, 0, std::nullopt},
      {"15-Sek-2023 02:00", 0, 0, std::nullopt},
      {"15-Sep-2023", 0, 0, std::nullopt},
      {"2023-09-15 12:0", 0, 0, std::nullopt},
      {"2023-09-15 12:00x", 0, 0, std::nullopt},
      {"", 0, 0, std::nullopt},
      {"garbage", 0, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseListingTime(c.text, c.dat_zone, c.local_zone), c.minutes) << c.text;
  // Zones out of all reason neither overflow nor wrap round.
  EXPECT_TRUE(ParseListingTime("2023-09-15 00:00", -1e300, 1e300).has_value());
}

TEST(ListingTime, LoadedOnlyWithinSevenHundredTwentyWholeMinutes) {
  const WallMinutes listed = kDay20230915 + 600;        // 10:00
  EXPECT_TRUE(IsRecentListing(listed, listed + 719));   // 21:59
  EXPECT_FALSE(IsRecentListing(listed, listed + 720));  // 22:00
  EXPECT_TRUE(IsRecentListing(listed, listed - 719));
  EXPECT_FALSE(IsRecentListing(listed, listed - 720));
  EXPECT_TRUE(IsRecentListing(listed, listed));
  EXPECT_FALSE(IsRecentListing(std::nullopt, listed));
}

TEST(ListItems, IdExtensionTimeAndTheListedName) {
  const std::string item = "bwp012023.dat - 2023-09-15 12:00";
  const StormOfItem storm = ReadStormOfItem(item);
  EXPECT_EQ(storm.id, "wp012023");
  EXPECT_EQ(storm.extension, "dat");
  EXPECT_EQ(ListingTimeText(item), "2023-09-15 12:00");
  EXPECT_EQ(ListingTimeText("bwp012023.dat - 15-Sep-2023 12:00 and more"), "15-Sep-2023 12:00");
  EXPECT_EQ(ListingTimeText("bwp012023.dat"), "");
  for (const char* short_item : {"", "b", "bwp01", "bwp012023"}) {
    const StormOfItem part = ReadStormOfItem(short_item);
    EXPECT_EQ(part.id, std::string(short_item).size() > 1 ? std::string(short_item).substr(1) : "") << short_item;
    EXPECT_EQ(part.extension, "") << short_item;
  }
  EXPECT_EQ(ListedNameFor("Bwp042024.DAT - 2024-05-01 00:00", "wp042024", "DAT"), "Bwp042024.DAT");
  // Once the user edits a box the name comes from the boxes again.
  EXPECT_EQ(ListedNameFor("Bwp042024.DAT - 2024-05-01 00:00", "wp052024", "DAT"), "");
  EXPECT_EQ(ListedNameFor("Bwp042024.DAT - 2024-05-01 00:00", "wp042024", "dat"), "");
  EXPECT_EQ(ListedNameFor("Bwp04", "wp04", ""), "");
}

class BdeckRoutinesTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetServices(&services_);
    ClearLoadedBdeckIds();
  }
  void TearDown() override {
    ClearLoadedBdeckIds();
    ModalHooks() = ModalWindowHooks{};
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  std::string Read(const std::string& relative) const { return ReadWholeFile(Path(relative)).value_or("<none>"); }
  // The wall clock such that the computer's local time is `local` (whole minutes).
  void SetLocalNow(WallMinutes local) {
    services_.wall_seconds = local * 60;
    services_.wall_seconds -= (LocalClockMinutes() - local) * 60;
    ASSERT_EQ(LocalClockMinutes(), local);
  }
  ScriptedServices services_;
};

TEST_F(BdeckRoutinesTest, SourcesAndRefreshChoiceInTheSettings) {
  EXPECT_EQ(ReadDatSource(), DefaultDatSources()[0]);
  EXPECT_EQ(ReadFstSource(), DefaultFstSources()[0]);
  EXPECT_EQ(DefaultDatSources().size(), 4u);
  EXPECT_EQ(DefaultFstSources().size(), 4u);
  WriteSources(" ftp://127.0.0.1:2121/atcf/btk/ ", "https://x/fst/");
  EXPECT_EQ(ReadDatSource(), " ftp://127.0.0.1:2121/atcf/btk/ ");
  EXPECT_EQ(ReadFstSource(), "https://x/fst/");
  EXPECT_NE(Read("Settings.ini").find("HTTP1=\" ftp://127.0.0.1:2121/atcf/btk/ \""), std::string::npos);
  EXPECT_EQ(ReadAutoRefreshChoice(), 0);
  WriteAutoRefreshChoice(2);
  EXPECT_NE(Read("Settings.ini").find("b-deckAutoUpdate=2\r\n"), std::string::npos);
  EXPECT_EQ(ReadAutoRefreshChoice(), 2);
  struct Case {
    int choice;
    bool first_open, refresh;
  } cases[] = {{0, true, false}, {0, false, false}, {1, true, true},  {1, false, true},
               {2, true, true},  {2, false, false}, {7, true, false}, {-1, true, false}};
  for (const Case& c : cases) EXPECT_EQ(RefreshOnOpen(c.choice, c.first_open), c.refresh) << c.choice << c.first_open;
}

TEST_F(BdeckRoutinesTest, ListingCacheRoundTrip) {
  EXPECT_TRUE(LoadListingCache().empty());  // missing file
  const Items items = {"bwp012023.dat - 2023-09-15 12:00", "", "bio022023.dat - 15-Sep-2023 06:00"};
  ASSERT_TRUE(SaveListingCache(items));
  EXPECT_EQ(Read("EMCdata.txt"), "bwp012023.dat - 2023-09-15 12:00\r\n\r\nbio022023.dat - 15-Sep-2023 06:00\r\n");
  EXPECT_EQ(LoadListingCache(), items);
  ASSERT_TRUE(SaveListingCache({}));
  EXPECT_EQ(Read("EMCdata.txt"), "");
  EXPECT_TRUE(LoadListingCache().empty());
  Put("EMCdata.txt", "a\r\nb");  // no final CR LF
  EXPECT_EQ(LoadListingCache(), (Items{"a", "b"}));
}

// Records the drawers the command calls, one line each.
struct DrawLog {
  std::vector<std::string> calls;
  BdeckResultDrawers drawers;
  explicit DrawLog(const std::string& folder) {
    const auto name = [folder](const std::string& path) { return path.substr(folder.size() + 1); };
    drawers.best_track = [this, name](const std::string& path, int pass) {
      calls.push_back("track " + name(path) + " " + std::to_string(pass));
    };
    drawers.forecast = [this, name](const std::string& path) { calls.push_back("forecast " + name(path)); };
    drawers.radii = [this, name](const std::string& path) { calls.push_back("radii " + name(path)); };
  }
};

TEST_F(BdeckRoutinesTest, CommandDeletesTheFixedFilesRunsTheWindowAndDrawsWhatTheLoadsLeft) {
  struct Case {
    int view_mode;
    bool track, forecast;
    std::vector<std::string> calls;
    std::size_t messages;
  };
  const Case cases[] = {
      {0, true, false, {"radii T4.rad", "track T2.tcl 0"}, 0},
      {2, true, false, {"radii T4.rad", "track T2.tcl 0", "track T2.tcl 1"}, 0},
      {1, false, true, {"forecast T3.log", "radii T4.rad"}, 0},
      {2, false, true, {}, 1},
      {0, false, false, {}, 0},  // a cancelled load: nothing, not even the storm of before
  };
  std::vector<std::string> steps;
  for (const Case& c : cases) {
    AppOptions().view_mode = static_cast<ViewMode>(c.view_mode);
    services_.ClearCalls();
    steps.clear();
    // The storm of an earlier opening is still in the fixed files.
    for (const char* name : {"T2.tcl", "T3.log", "T4.rad"}) Put(name, "earlier storm");
    DrawLog log(folder_);
    ModalHooks().hide_minimap = [&] {
      steps.push_back("hide minimap");
      return true;
    };
    ModalHooks().restore_minimap = [&](bool visible) { steps.push_back(visible ? "show minimap" : "keep hidden"); };
    ModalHooks().focus_main_window = [&] { steps.push_back("focus"); };
    BdeckCommandHooks hooks;
    hooks.set_item_enabled = [&](bool enabled) { steps.push_back(enabled ? "item on" : "item off"); };
    hooks.open_window = [&] {
      steps.push_back("window");
      EXPECT_FALSE(FileExists(Path("T2.tcl")));
      EXPECT_FALSE(FileExists(Path("T3.log")));
      EXPECT_FALSE(FileExists(Path("T4.rad")));
      if (c.track) Put("T2.tcl", BdeckToTclText(Testdata("bwp012014.dat")));
      if (c.forecast) Put("T3.log", "forecast");
      Put("T4.rad", "radii");
    };
    hooks.run_drawing = [&](const std::function<void()>& draw) {
      steps.push_back("run");
      draw();
    };
    hooks.drawers = &log.drawers;
    OnMainMenuInternetBdeck(hooks);
    EXPECT_EQ(log.calls, c.calls) << c.view_mode << c.track << c.forecast;
    EXPECT_EQ(steps, (Items{"hide minimap", "item off", "window", "item on", "show minimap", "run", "focus"}));
    ASSERT_EQ(services_.CountOf("message"), c.messages);
    if (c.messages != 0) {
      EXPECT_EQ(services_.CallsOf("message")[0].text, "WikiProject模式下无法进行预报路径绘画。");
      EXPECT_EQ(services_.CallsOf("message")[0].caption, "不能绘画预报路径");
      EXPECT_EQ(services_.CallsOf("message")[0].icon, MsgIcon::Warning);
    }
  }
  // In the automatic cycle the window's opener draws nothing.
  Globals().auto_update_slot = 3;
  DrawLog log(folder_);
  BdeckCommandHooks hooks;
  hooks.open_window = [&] { Put("T2.tcl", BdeckToTclText(Testdata("bwp012014.dat"))); };
  hooks.drawers = &log.drawers;
  OnMainMenuInternetBdeck(hooks);
  EXPECT_TRUE(log.calls.empty());
}

// The automatic mode against the loopback servers.
class BdeckAutomaticTest : public BdeckRoutinesTest {
 protected:
  AutoBdeckSources Sources(const std::string& dat, const std::string& fst) const {
    AutoBdeckSources sources;
    sources.dat_source = dat;
    sources.fst_source = fst;
    sources.dat_zone_hours = 0;
    sources.local_zone_hours = 8;
    return sources;
  }
};

TEST_F(BdeckAutomaticTest, FirstPositionListsTheCyclesSourcesAndKeepsThemForTheWindow) {
  const auto& s = Servers();
  SetLocalNow(kDay20230915 + 20 * 60);  // 2023-09-15 20:00 local: 12:00 UTC is 8 hours ago
  AppOptions().radii = RadiiDrawing::kAll;
  Globals().auto_update_slot = 1;
  const AutoBdeckSources sources = Sources(s.Http("/jtwc/?C=M;O=D"), s.Http("/fst/"));
  // The newest item, bal092022 at 15-Sep-2023 12:00, is loaded with its radii; no forecast is there.
  EXPECT_EQ(RunBdeckAutomaticSlot(sources), AutoSlotOutcome::kLoaded);
  EXPECT_EQ(Read("T2.tcl"), BdeckToTclText(Testdata("bal092022.dat")));
  EXPECT_TRUE(FileExists(Path("T4.rad")));
  EXPECT_EQ(Read("T3.log"), "");  // the forecast fetch failed: a forecast file without data
  EXPECT_EQ(LoadedBdeckIds(), (Items{"al092022"}));
  EXPECT_EQ(Globals().current_track_file, Path("Data/bdeck/bal092022.tcl"));
  EXPECT_EQ(Read("EMCdata.txt"), "bal092022.dat - 15-Sep-2023 12:00\r\nbwp012014.dat - 15-Sep-2023 06:00\r\n");
  EXPECT_EQ(ReadDatSource(), sources.dat_source);
  EXPECT_EQ(ReadFstSource(), sources.fst_source);
  EXPECT_FALSE(Globals().bdeck_first_open);
  EXPECT_EQ(services_.CountOf("message"), 0u);

  // Later positions take the list from the cache (here with a time the server never listed):
  // position 2 is 3 hours older, still recent, and brings its forecast.
  Put("EMCdata.txt", "bal092022.dat - 15-Sep-2023 12:00\r\nbwp012014.dat - 15-Sep-2023 09:00\r\n");
  Globals().auto_update_slot = 2;
  for (const char* name : {"T2.tcl", "T3.log", "T4.rad"}) RemoveFile(Path(name));
  EXPECT_EQ(RunBdeckAutomaticSlot(sources), AutoSlotOutcome::kLoaded);
  EXPECT_EQ(LoadListingCache().back(), "bwp012014.dat - 15-Sep-2023 09:00");
  EXPECT_EQ(Read("T2.tcl"), BdeckToTclText(Testdata("bwp012014.dat")));
  EXPECT_FALSE(Read("T3.log").empty());
  EXPECT_NE(Read("T3.log"), "<none>");
  EXPECT_EQ(LoadedBdeckIds(), (Items{"al092022", "wp012014"}));
  // Position 3 of a list of two: nothing is loaded, the list stays.
  Globals().auto_update_slot = 3;
  EXPECT_EQ(RunBdeckAutomaticSlot(sources), AutoSlotOutcome::kNoItem);
  EXPECT_EQ(LoadedBdeckIds().size(), 2u);
  EXPECT_EQ(LoadListingCache().size(), 2u);
}

TEST_F(BdeckAutomaticTest, OldItemsFailedFetchesAndTheFtpSpelling) {
  const auto& s = Servers();
  Globals().auto_update_slot = 2;
  Put("EMCdata.txt",
      "bwp012014.dat - 2023-09-15 06:00\r\n"
      "Bwp012014.DAT - 2023-09-15 06:00\r\n"
      "bwp992099.dat - 2023-09-15 06:00\r\n"
      "bwp012014.dat - 15-Sep-2023\r\n");
  // 06:00 UTC is 14:00 local; 720 minutes later it is no longer loaded.
  SetLocalNow(kDay20230915 + 14 * 60 + 720);
  EXPECT_EQ(RunBdeckAutomaticSlot(Sources(s.Ftp("/atcf/upper/"), s.Ftp("/atcf/fst/"))), AutoSlotOutcome::kNotRecent);
  EXPECT_TRUE(LoadedBdeckIds().empty());
  // A minute earlier it is, under the spelling the server listed.
  SetLocalNow(kDay20230915 + 14 * 60 + 719);
  EXPECT_EQ(RunBdeckAutomaticSlot(Sources(s.Ftp("/atcf/upper/"), s.Ftp("/atcf/fst/"))), AutoSlotOutcome::kLoaded);
  EXPECT_EQ(Read("T2.tcl"), BdeckToTclText(Testdata("bwp012014.dat")));
  EXPECT_EQ(LoadedBdeckIds(), (Items{"wp012014"}));
  // A fetch that fails still counts as loaded, with an empty track.
  Globals().auto_update_slot = 3;
  EXPECT_EQ(RunBdeckAutomaticSlot(Sources(s.Ftp("/atcf/btk/"), s.Ftp("/atcf/fst/"))), AutoSlotOutcome::kLoaded);
  EXPECT_EQ(Read("T2.tcl"), BdeckToTclText(""));
  EXPECT_EQ(LoadedBdeckIds(), (Items{"wp012014", "wp992099"}));
  // An unreadable time is never recent.
  Globals().auto_update_slot = 4;
  EXPECT_EQ(RunBdeckAutomaticSlot(Sources(s.Ftp("/atcf/btk/"), s.Ftp("/atcf/fst/"))), AutoSlotOutcome::kNotRecent);
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_EQ(LoadListingCache().size(), 4u);
}

TEST_F(BdeckAutomaticTest, ACancelledTransferStopsThePositionAndLoadsNothing) {
  const auto& s = Servers();
  SetLocalNow(kDay20230915 + 20 * 60);
  Put("EMCdata.txt", "bwp012014.dat - 2023-09-15 06:00\r\n");
  // The runner the cycle's Stop cancels: here every transfer is cancelled before it starts.
  int transfers = 0;
  const TransferRunner cancelled = [&transfers](const TransferWork& work) {
    ++transfers;
    const std::atomic<bool> stop{true};
    work(&stop);
  };
  Globals().auto_update_slot = 1;
  EXPECT_EQ(RunBdeckAutomaticSlot(Sources(s.Http("/jtwc/"), s.Http("/fst/")), cancelled), AutoSlotOutcome::kCancelled);
  EXPECT_EQ(transfers, 1);
  EXPECT_EQ(LoadListingCache(), (Items{"bwp012014.dat - 2023-09-15 06:00"}));  // the list as it was
  // Position 1 with a listing that works, then a cancelled b-deck load: the forecast is not started.
  transfers = 0;
  const TransferRunner list_then_cancel = [&transfers](const TransferWork& work) {
    const std::atomic<bool> stop{++transfers > 1};
    work(&stop);
  };
  EXPECT_EQ(RunBdeckAutomaticSlot(Sources(s.Ftp("/atcf/btk/"), s.Http("/fst/")), list_then_cancel),
            AutoSlotOutcome::kCancelled);
  EXPECT_EQ(transfers, 2);
  EXPECT_EQ(LoadListingCache().front(), "bal092022.dat - 2023-09-15 12:00");
  EXPECT_FALSE(FileExists(Path("T2.tcl")));
  EXPECT_TRUE(LoadedBdeckIds().empty());
}

// A close or a stop that comes as a transfer ends cancels nothing that is running: the next
// transfer of the position is not begun.
TEST_F(BdeckAutomaticTest, AnEndAskedForBetweenTwoTransfersBeginsNoOther) {
  const auto& s = Servers();
  SetLocalNow(kDay20230915 + 20 * 60);
  Put("EMCdata.txt", "bal092022.dat - 2023-09-15 12:00\r\nbwp012014.dat - 2023-09-15 06:00\r\n");
  Globals().auto_update_slot = 2;
  struct Case {
    const char* what;
    int ask_after;  // transfers run before the end is asked for
    int expected_transfers;
  };
  for (const Case& c : {Case{"exit after the b-deck", 1, 1}, Case{"stop after the b-deck", 1, 1},
                        Case{"exit before the b-deck", 0, 0}}) {
    SCOPED_TRACE(c.what);
    const bool by_stop = std::string(c.what).rfind("stop", 0) == 0;
    const auto ask = [by_stop] {
      if (by_stop) {
        Globals().stop_drawing_request = true;
      } else {
        SetExitPending(true);
      }
    };
    int transfers = 0;
    const TransferRunner run = [&](const TransferWork& work) {
      const std::atomic<bool> stop{false};
      work(&stop);
      if (++transfers == c.ask_after) ask();
    };
    if (c.ask_after == 0) ask();
    EXPECT_EQ(RunBdeckAutomaticSlot(Sources(s.Http("/jtwc/"), s.Http("/fst/")), run), AutoSlotOutcome::kCancelled);
    EXPECT_EQ(transfers, c.expected_transfers);
    EXPECT_FALSE(FileExists(Path("T3.log")));  // no forecast was fetched
    EXPECT_EQ(LoadListingCache().size(), 2u);
    SetExitPending(false);
    Globals().stop_drawing_request = false;
    RemoveFile(Path("T2.tcl"));
    ClearLoadedBdeckIds();
  }
}

}  // namespace
}  // namespace vantorel
