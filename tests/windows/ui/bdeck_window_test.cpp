// The b-deck window against the loopback servers: its controls and texts, every kind of
// listing, loads and downloads, cancels and closes during throttled transfers, deadlines,
// the refresh choice, and the automatic mode's waiting transfers.
#include "windows/ui/bdeck_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "mapview/ui/menu_style.h"
#include "online/internet_client.h"
#include "online/remote_download.h"
#include "online/remote_sources.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/online/local_servers.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"
#include "tracks/bdeck_converter.h"
#include "windows/bdeck_routines.h"
#include "windows/ui/bdeck_transfer_wait.h"

namespace vantorel {
namespace {

using testing_online::Servers;
using Items = std::vector<std::string>;

std::string Testdata(const std::string& name) {
  return ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name).value_or("<missing>");
}

class BdeckWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    Servers();
    SetServices(&services_);
    ClearLoadedBdeckIds();
    saved_settings_ = CurrentInternetSettings();
  }
  void TearDown() override {
    window_.reset();
    SetInternetSettings(saved_settings_);
    ClearLoadedBdeckIds();
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  // A window opened after the last one has closed (and written its list and sources).
  BdeckWindow& Open() {
    window_.reset();
    window_ = std::make_unique<BdeckWindow>();
    window_->OnBdeckWindowCreated(nullptr);
    window_->show();
    return *window_;
  }
  std::vector<std::string> ListItems() const {
    Items items;
    for (int i = 0; i < window_->RemoteList()->count(); ++i)
      items.push_back(window_->RemoteList()->item(i)->text().toStdString());
    return items;
  }
  void SetDat(const std::string& source) const { window_->DatSourceBox()->setEditText(QString::fromStdString(source)); }
  void SetFst(const std::string& source) const { window_->FstSourceBox()->setEditText(QString::fromStdString(source)); }
  void SetStorm(const std::string& id, const std::string& extension = "dat") const {
    window_->StormIdBox()->setText(QString::fromStdString(id));
    window_->ExtensionBox()->setText(QString::fromStdString(extension));
  }
  // The window's transfer controls other than `running`, all enabled or all disabled.
  bool ControlsEnabled(QPushButton* running, bool enabled) const {
    const BdeckWindow& w = *window_;
    for (QWidget* c : std::initializer_list<QWidget*>{
             w.DatSourceBox(), w.FstSourceBox(), w.RemoteList(), w.StormIdBox(), w.ExtensionBox(), w.RefreshButton(),
             w.LoadBdeckButton(), w.LoadForecastButton(), w.DownloadButton()}) {
      if (c != running && c->isEnabled() != enabled) return false;
    }
    return true;
  }
  std::string Read(const std::string& relative) const { return ReadWholeFile(Path(relative)).value_or("<none>"); }
  void SetDeadline(long ms) const {
    InternetSettings settings = CurrentInternetSettings();
    settings.overall_timeout_ms = ms;
    SetInternetSettings(settings);
  }

  std::unique_ptr<BdeckWindow> window_;
  ScriptedServices services_;
  InternetSettings saved_settings_;
};

TEST_F(BdeckWindowTest, ControlsDefaultsAndLanguageTexts) {
  for (std::size_t i = 0; i < Globals().menu_style.size(); ++i)
    Globals().menu_style[i] = 0x101010 * static_cast<int>(i);
  BdeckWindow& w = Open();
  // Its pop-up takes the menu colours, and a later ApplyMenuStyle finds its bar.
  EXPECT_EQ(RegisteredMenuBar(MenuBarOwner::kBdeck), w.MenuColoursBar());
  EXPECT_EQ(MenuBarColours(w.MenuColoursBar()), Globals().menu_style);
  EXPECT_EQ(w.DownloadList->parent(), w.MenuColoursBar());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("b-deck (HTTP & FTP)"));
  EXPECT_EQ(w.size(), QSize(424, 272));
  // The source boxes fill the row from their first 56 pixels, or from where a caption that
  // needs more room than that ends, to the window's edge.
  for (const auto& [caption, box, top] : {std::tuple{w.DatSourceCaption(), w.DatSourceBox(), 0},
                                          std::tuple{w.FstSourceCaption(), w.FstSourceBox(), 25}}) {
    EXPECT_GE(box->x(), 56);
    EXPECT_EQ(box->x(), w.DatSourceCaption()->width());
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    EXPECT_EQ(box->geometry().right(), 423);
    EXPECT_EQ(box->y(), top);
    EXPECT_EQ(box->height(), 25);
  }
  // The group box ends inside the 272-pixel client area, its bottom edge in view.
  EXPECT_EQ(w.ListingGroup()->geometry(), QRect(4, 50, 416, 220));
  EXPECT_EQ(w.RemoteList()->geometry(), QRect(8, 41, 296, 173));
  EXPECT_EQ(w.StormIdBox()->geometry(), QRect(308, 96, 76, 24));
  EXPECT_EQ(w.ExtensionBox()->geometry(), QRect(384, 96, 24, 24));
  EXPECT_EQ(w.DownloadButton()->geometry(), QRect(308, 182, 100, 32));
  ASSERT_EQ(w.DatSourceBox()->count(), 4);
  ASSERT_EQ(w.FstSourceBox()->count(), 4);
  EXPECT_EQ(w.DatSourceBox()->currentText().toStdString(), DefaultDatSources()[0]);
  EXPECT_EQ(w.FstSourceBox()->currentText().toStdString(), DefaultFstSources()[0]);
  EXPECT_EQ(w.RefreshChoiceBox()->count(), 3);
  EXPECT_EQ(w.RefreshChoiceBox()->currentIndex(), 0);
  EXPECT_EQ(w.ExtensionBox()->text(), QStringLiteral("dat"));
  EXPECT_EQ(w.RefreshButton()->text(), QStringLiteral("&R.刷新列表"));
  EXPECT_EQ(w.LoadBdeckButton()->text(), QStringLiteral("载入&b-deck"));
  EXPECT_EQ(w.LoadForecastButton()->text(), QStringLiteral("载入f&orecast"));
  EXPECT_EQ(w.DownloadButton()->text(), QStringLiteral("&D.下载 .."));
  EXPECT_TRUE(w.LoadBdeckButton()->isDefault());
  EXPECT_TRUE(w.download_bdeck_item->isChecked());
  EXPECT_FALSE(w.download_forecast_item->isChecked());
  EXPECT_FALSE(w.MenuColoursBar()->isVisible());
  EXPECT_FALSE(Globals().bdeck_first_open);
  // Showing the remembered choice wrote nothing.
  EXPECT_EQ(ReadSetting("Action", "b-deckAutoUpdate", "unset"), "unset");

  // A worker that started before the texts were applied keeps showing "cancel". The server
  // holds the listing, and then the download, until the client leaves.
  testing_online::OnlyCancelEndsTransfers no_time_limits;
  SetDat(Servers().Held("texts-listing"));
  w.RefreshButton()->click();
  Put("Language/English.lang",
      "[language]\r\nbtk.title=b-deck window\r\nbtk.unit.btk_source=&DAT:\r\nbtk.unit.fieldset=List\r\n"
      "btk.unit.auto_update.1=Every time\r\nbtk.unit.refresh=&Refresh\r\nbtk.unit.download=&Download\r\n"
      "btk.menu.download.fst=Forecast\r\nbtk.cancel=&Cancel\r\nbtk.unit.fst_source=<b>&FST</b>:\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  w.ApplyBdeckWindowLanguage();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("b-deck window"));
  EXPECT_EQ(w.DatSourceCaption()->text(), QStringLiteral("&DAT:"));
  // A translation is shown as it is written, never as markup.
  EXPECT_EQ(w.FstSourceCaption()->text(), QStringLiteral("<b>&FST</b>:"));
  for (const QLabel* label : {w.DatSourceCaption(), w.FstSourceCaption()})
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.ListingGroup()->title(), QStringLiteral("List"));
  EXPECT_EQ(w.RefreshChoiceBox()->itemText(1), QStringLiteral("Every time"));
  EXPECT_EQ(w.RefreshChoiceBox()->itemText(2), QStringLiteral("自动更新列表：在程序运行后第一次打开此窗口时更新"));
  EXPECT_EQ(w.DownloadButton()->text(), QStringLiteral("&Download"));
  EXPECT_EQ(w.download_forecast_item->text(), QStringLiteral("Forecast"));
  EXPECT_EQ(w.download_bdeck_item->text(), QStringLiteral("下载b-deck（默认）"));
  EXPECT_EQ(w.RefreshButton()->text(), QStringLiteral("&Cancel"));
  w.RefreshButton()->click();
  EXPECT_EQ(w.RefreshButton()->text(), QStringLiteral("&Refresh"));
  // The download button's cancel caption has a default of its own.
  ASSERT_TRUE(SetLanguage(kDefaultLanguage, "UTF-8"));
  SetStorm("wp012014");
  SetDat(Servers().Held("texts-download"));
  w.DownloadButton()->click();
  EXPECT_EQ(w.DownloadButton()->text(), QStringLiteral("&D.取消"));
  w.DownloadButton()->click();
  EXPECT_EQ(w.DownloadButton()->text(), QStringLiteral("&D.下载 .."));
}

TEST_F(BdeckWindowTest, ListsEveryKindOfSource) {
  const auto& s = Servers();
  BdeckWindow& w = Open();
  struct Case {
    std::string source;
    Items items;
  };
  const Case cases[] = {
      {s.Ftp("/atcf/btk/"),
       {"bal092022.dat - 2023-09-15 12:00", "bwp012014.dat - 2023-09-15 06:00", "bwp022014.dat - 2023-09-14 00:00"}},
      {s.Http("/jtwc/?C=M;O=D"), {"bal092022.dat - 15-Sep-2023 12:00", "bwp012014.dat - 15-Sep-2023 06:00"}},
      {s.Https("/nhc/?C=M;O=D"), {"bal092022.dat - 2023-09-15 12:00 ", "bwp022014.dat - 2023-09-14 00:00 "}},
      {s.Https("/mirror/?C=M;O=D"), {"bwp012014.dat - 2023-09-15 12:00", "bal092022.dat - 2023-09-15 06:00"}},
  };
  for (const Case& c : cases) {
    SetDat(c.source);
    w.RefreshButton()->click();
    EXPECT_NE(w.ListingThread(), 0) << c.source;
    EXPECT_EQ(w.RefreshButton()->text(), QStringLiteral("&R.取消"));
    EXPECT_TRUE(ControlsEnabled(w.RefreshButton(), false));
    EXPECT_TRUE(w.RefreshChoiceBox()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return w.ListingThread() == 0; })) << c.source;
    EXPECT_EQ(ListItems(), c.items) << c.source;
    EXPECT_EQ(w.RefreshButton()->text(), QStringLiteral("&R.刷新列表"));
    EXPECT_TRUE(ControlsEnabled(nullptr, true));
    EXPECT_EQ(w.LiveWorkers(), 0u);
  }
  EXPECT_EQ(services_.CountOf("message"), 0u);

  // A failed FTP listing keeps the list; a failed page (a refused https-to-http redirect
  // among them) empties it. Both say so, naming the source.
  const Items kept = ListItems();
  for (const std::string& source : {s.Ftp("/nowhere/"), s.Https("/redirect-http/jtwc/?C=M;O=D")}) {
    services_.ClearCalls();
    SetDat(source);
    w.RefreshButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return w.ListingThread() == 0; }));
    ASSERT_EQ(services_.CountOf("message"), 1u) << source;
    EXPECT_EQ(services_.CallsOf("message")[0].text, "获取 " + source + " 的内容失败，或者此目录当前没有匹配的文件。");
    EXPECT_EQ(services_.CallsOf("message")[0].caption, "列表获取失败");
    EXPECT_EQ(ListItems(), source == s.Ftp("/nowhere/") ? kept : Items{}) << source;
  }
}

TEST_F(BdeckWindowTest, SelectionFillsTheBoxesAndADoubleClickLoadsTheFileAsListed) {
  const auto& s = Servers();
  BdeckWindow& w = Open();
  AppOptions().radii = RadiiDrawing::kAll;
  SetDat(s.Ftp("/atcf/upper/"));
  w.RefreshButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return w.ListingThread() == 0; }));
  ASSERT_EQ(ListItems(), (Items{"Bwp012014.DAT - 2023-09-15 06:00"}));
  // The load needs an id.
  SetStorm("");
  w.LoadBdeckButton()->click();
  EXPECT_EQ(w.BdeckLoadThread(), 0);
  w.RemoteList()->item(0)->setSelected(true);
  w.RemoteList()->setCurrentRow(0);
  EXPECT_EQ(w.StormIdBox()->text(), QStringLiteral("wp012014"));
  EXPECT_EQ(w.ExtensionBox()->text(), QStringLiteral("DAT"));
  emit w.RemoteList()->itemDoubleClicked(w.RemoteList()->item(0));
  EXPECT_NE(w.BdeckLoadThread(), 0);
  EXPECT_EQ(w.LoadBdeckButton()->text(), QStringLiteral("&R.取消"));
  EXPECT_FALSE(w.LoadBdeckButton()->isDefault());
  EXPECT_TRUE(ControlsEnabled(w.LoadBdeckButton(), false));
  // A finished load closes the window; the track and its radii are there to be drawn.
  ASSERT_TRUE(WaitUntil([&] { return !w.isVisible(); }));
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.BdeckLoadThread(), 0);
  EXPECT_TRUE(w.LoadBdeckButton()->isDefault());
  EXPECT_EQ(Read("T2.tcl"), BdeckToTclText(Testdata("bwp012014.dat")));
  EXPECT_NE(Read("T4.rad"), "<none>");
  EXPECT_EQ(Globals().current_track_file, Path("Data/bdeck/bwp012014.tcl"));
  EXPECT_TRUE(LoadedBdeckIds().empty());
  // Closing writes the list and the sources.
  window_.reset();
  EXPECT_EQ(Read("EMCdata.txt"), "Bwp012014.DAT - 2023-09-15 06:00\r\n");
  EXPECT_EQ(ReadDatSource(), s.Ftp("/atcf/upper/"));
  EXPECT_EQ(ReadFstSource(), DefaultFstSources()[0]);
}

TEST_F(BdeckWindowTest, LoadsTheForecastAndDownloadsRawFiles) {
  const auto& s = Servers();
  BdeckWindow& w = Open();
  SetFst(s.Http("/fst/"));
  SetStorm("wp012014");
  w.LoadForecastButton()->click();
  EXPECT_NE(w.ForecastLoadThread(), 0);
  EXPECT_EQ(w.LoadForecastButton()->text(), QStringLiteral("&R.取消"));
  ASSERT_TRUE(WaitUntil([&] { return !w.isVisible(); }));
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_NE(Read("T3.log"), "<none>");
  EXPECT_FALSE(Read("T3.log").empty());
  EXPECT_NE(Read("Data/radii/fwp012014.rad"), "<none>");

  // Raw downloads: the b-deck from the plain-http DAT source, the forecast from the pop-up.
  w.show();
  SetDat(s.Http("/jtwc/?C=M;O=D"));
  w.DownloadButton()->click();
  EXPECT_NE(w.RawDownloadThread(), 0);
  ASSERT_TRUE(WaitUntil([&] { return w.RawDownloadThread() == 0; }));
  EXPECT_EQ(Read("Data/Download/bwp012014.dat"), Testdata("bwp012014.dat"));
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "文件已保存到 " + Path("Data/Download/bwp012014.dat") + "。");
  // The right button released on the download button shows the pop-up.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(w.DownloadButton()->mapToGlobal(QPoint(5, 5))),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.DownloadButton(), &release);
  EXPECT_TRUE(w.DownloadList->isVisible());
  w.DownloadList->hide();
  EXPECT_EQ(w.RawDownloadThread(), 0);
  SetFst(s.Https("/fst/"));
  w.download_forecast_item->trigger();
  EXPECT_TRUE(w.download_forecast_item->isChecked());
  EXPECT_FALSE(w.download_bdeck_item->isChecked());
  ASSERT_TRUE(WaitUntil([&] { return w.RawDownloadThread() == 0; }));
  // From an https source the address goes to the browser instead.
  ASSERT_EQ(services_.CountOf("document"), 1u);
  EXPECT_EQ(services_.CallsOf("document")[0].text, s.Https("/fst/wp012014.fst"));
  w.download_bdeck_item->trigger();
  EXPECT_TRUE(w.download_bdeck_item->isChecked());
  ASSERT_TRUE(WaitUntil([&] { return w.RawDownloadThread() == 0; }));
  EXPECT_EQ(services_.CountOf("message"), 2u);
}

TEST_F(BdeckWindowTest, CancelDuringThrottledTransfersGivesTheControlsBackAtOnceAndWritesNothing) {
  const auto& s = Servers();
  BdeckWindow& w = Open();
  w.RemoteList()->addItem(QStringLiteral("bwp012014.dat - 2023-09-15 06:00"));
  // The server holds the listing and then the load until the client leaves.
  testing_online::OnlyCancelEndsTransfers no_time_limits;
  SetDat(s.Held("cancel-listing"));
  w.RefreshButton()->click();
  ASSERT_TRUE(s.WaitSeen("cancel-listing"));
  w.RefreshButton()->click();
  EXPECT_EQ(w.ListingThread(), 0);
  EXPECT_EQ(w.RefreshButton()->text(), QStringLiteral("&R.刷新列表"));
  EXPECT_TRUE(ControlsEnabled(nullptr, true));
  EXPECT_TRUE(WaitUntil([&] { return w.LiveWorkers() == 0; }));  // joined once it has wound down
  EXPECT_EQ(ListItems(), (Items{"bwp012014.dat - 2023-09-15 06:00"}));
  SetDat(s.Held("cancel-load"));
  SetStorm("al092022");
  w.LoadBdeckButton()->click();
  ASSERT_TRUE(s.WaitSeen("cancel-load"));
  w.LoadBdeckButton()->click();
  EXPECT_EQ(w.BdeckLoadThread(), 0);
  EXPECT_TRUE(w.LoadBdeckButton()->isDefault());
  EXPECT_TRUE(ControlsEnabled(nullptr, true));
  // At once a new load may start: it waits for the cancelled one, then runs.
  SetDat(s.Http("/jtwc/"));
  SetStorm("wp012014");
  w.LoadBdeckButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return !w.isVisible(); }));
  EXPECT_EQ(Read("T2.tcl"), BdeckToTclText(Testdata("bwp012014.dat")));
  EXPECT_FALSE(FileExists(Path("Data/bdeck/bal092022.tcl")));
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_EQ(w.LiveWorkers(), 0u);
}

TEST_F(BdeckWindowTest, ClosingTheWindowDuringATransferEndsItAndSavesTheList) {
  const auto& s = Servers();
  BdeckWindow& w = Open();
  w.RemoteList()->addItem(QStringLiteral("bal092022.dat - 2023-09-15 12:00"));
  // The server holds the load until the client leaves.
  testing_online::OnlyCancelEndsTransfers no_time_limits;
  SetDat(s.Held("close-mid-load"));
  SetStorm("al092022");
  w.LoadBdeckButton()->click();
  ASSERT_NE(w.BdeckLoadThread(), 0);
  ASSERT_TRUE(s.WaitSeen("close-mid-load"));
  window_.reset();  // joins the worker
  EXPECT_FALSE(FileExists(Path("T2.tcl")));
  EXPECT_FALSE(FileExists(Path("Data/bdeck/bal092022.tcl")));
  EXPECT_EQ(Read("EMCdata.txt"), "bal092022.dat - 2023-09-15 12:00\r\n");
  EXPECT_EQ(ReadDatSource(), s.Held("close-mid-load"));
  // Nothing arrives for the window that is gone.
  QApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

TEST_F(BdeckWindowTest, TheDeadlineEndsATricklingListing) {
  SetDeadline(1500);
  BdeckWindow& w = Open();
  SetDat(Servers().Http("/trickle"));
  w.RefreshButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return w.ListingThread() == 0; }));
  EXPECT_EQ(services_.CountOf("message"), 1u);
  EXPECT_TRUE(ControlsEnabled(nullptr, true));
}

TEST_F(BdeckWindowTest, TheRefreshChoiceAndTheFirstOpening) {
  const auto& s = Servers();
  WriteSources(s.Http("/jtwc/"), s.Http("/fst/"));
  struct Case {
    int choice;
    bool first_open;
    bool refreshes;
  } cases[] = {{2, true, true}, {2, false, false}, {1, false, true}, {0, true, false}};
  for (const Case& c : cases) {
    window_.reset();
    WriteAutoRefreshChoice(c.choice);
    Put("EMCdata.txt", "bwp992099.dat - 2099-01-01 00:00\r\n");
    Globals().bdeck_first_open = c.first_open;
    BdeckWindow& w = Open();
    EXPECT_EQ(w.RefreshChoiceBox()->currentIndex(), c.choice);
    EXPECT_EQ(w.ListingThread() != 0, c.refreshes) << c.choice << c.first_open;
    EXPECT_FALSE(Globals().bdeck_first_open);
    ASSERT_TRUE(WaitUntil([&] { return w.ListingThread() == 0; }));
    EXPECT_EQ(ListItems().front(),
              c.refreshes ? "bal092022.dat - 15-Sep-2023 12:00" : "bwp992099.dat - 2099-01-01 00:00");
  }
  window_->RefreshChoiceBox()->setCurrentIndex(1);
  EXPECT_EQ(ReadAutoRefreshChoice(), 1);
  // A choice the window does not know shows as "off".
  WriteAutoRefreshChoice(9);
  EXPECT_EQ(Open().RefreshChoiceBox()->currentIndex(), 0);
  EXPECT_EQ(window_->ListingThread(), 0);
}

TEST_F(BdeckWindowTest, AutomaticTransfersKeepTheInterfaceAliveAndStopWhenCancelled) {
  const auto& s = Servers();
  // The server holds the listing until the client leaves; the user-interface thread, ticking
  // meanwhile, cancels it after six ticks of waiting.
  testing_online::OnlyCancelEndsTransfers no_time_limits;
  int ticks_waiting = 0;
  int cancelled = -1;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (cancelled >= 0 || !TransferWaiting() || !s.Seen("automatic-listing")) return;
    if (++ticks_waiting == 6) cancelled = CancelWaitingTransfers();
  });
  timer.start(20);
  Globals().auto_update_slot = 1;
  AutoBdeckSources sources;
  sources.dat_source = s.Held("automatic-listing");
  sources.fst_source = s.Http("/fst/");
  EXPECT_EQ(RunBdeckAutomaticSlotWaiting(sources), AutoSlotOutcome::kCancelled);
  timer.stop();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(ticks_waiting, 6);  // the user-interface thread went on handling events meanwhile
  EXPECT_FALSE(TransferWaiting());
  EXPECT_EQ(CancelWaitingTransfers(), 0);
  // A listing that works: the list and the sources are kept as the window would keep them.
  sources.dat_source = s.Ftp("/atcf/btk/");
  EXPECT_EQ(RunBdeckAutomaticSlotWaiting(sources), AutoSlotOutcome::kNotRecent);
  EXPECT_EQ(LoadListingCache().size(), 3u);
  EXPECT_EQ(ReadDatSource(), s.Ftp("/atcf/btk/"));
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

}  // namespace
}  // namespace vantorel
