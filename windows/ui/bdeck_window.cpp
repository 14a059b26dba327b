/*
 * Remote b-deck files are listed, loaded as a b-deck or forecast track, or downloaded raw, through
 * a modal dialog. Each of the four actions runs through StartWorker on its own thread. The
 * thread's work returns a finish closure, which is posted back to the user-interface thread and
 * run by OnWorkerEnded unless that worker was cancelled. handles_ holds the handle of the running
 * worker for each job, and pressing a job's button while it runs cancels it. Destroying the window
 * cancels and joins every worker, then saves the listed items and both source texts.
 */
#include "windows/ui/bdeck_window.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <utility>

#include "mapview/ui/menu_style.h"
#include "online/internet_client.h"
#include "online/remote_download.h"
#include "online/remote_listing.h"
#include "online/remote_sources.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "state/ui/caption_fit.h"
#include "windows/bdeck_routines.h"
#include "windows/draw/bdeck_opener.h"

namespace vantorel {

namespace {

// Client area in pixels; kLabelWidth is both the caption column's width and the x where the source
// boxes start.
constexpr int kClientWidth = 424;
constexpr int kClientHeight = 272;
constexpr int kLabelWidth = 56;

// One row per job, used as kButtonTexts[job], so the rows must keep the order of the Job values:
// refresh, b-deck load, forecast load, download.
struct ButtonTexts {
  const char* key;
  const char* caption;
  const char* cancel;  // "btk.cancel" has a default of its own for the download button
};
constexpr ButtonTexts kButtonTexts[] = {
    {"btk.unit.refresh", "&R.刷新列表", "&R.取消"},
    {"btk.unit.load_btk", "载入&b-deck", "&R.取消"},
    {"btk.unit.load_fst", "载入f&orecast", "&R.取消"},
    {"btk.unit.download", "&D.下载 ..", "&D.取消"},
};

// The stored refresh choice is an index into these three, and each index also names its language
// key, btk.unit.auto_update.0 to .2.
constexpr const char* kRefreshChoices[] = {"自动更新列表：关闭", "自动更新列表：此窗口每次打开时更新",
                                           "自动更新列表：在程序运行后第一次打开此窗口时更新"};

// Current text of a box as a std::string; the handlers read their sources, storm id and extension
// through these.
std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }
std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

// Lays out all controls at fixed pixel positions and wires their signals. Translated texts are
// applied only when the window is first activated, through ApplyBdeckWindowLanguage.
BdeckWindow::BdeckWindow(QWidget* parent) : QDialog(parent), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("b-deck (HTTP & FTP)"));
  resize(kClientWidth, kClientHeight);

  dat_source_caption_ = new QLabel(QStringLiteral("&DAT来源："), this);
  dat_source_caption_->setGeometry(0, 0, kLabelWidth, 20);
  dat_source_box_ = new QComboBox(this);
  dat_source_box_->setEditable(true);
  dat_source_box_->setGeometry(kLabelWidth, 0, 368, 25);
  fst_source_caption_ = new QLabel(QStringLiteral("&FST来源："), this);
  fst_source_caption_->setGeometry(0, 25, kLabelWidth, 20);
  fst_source_box_ = new QComboBox(this);
  fst_source_box_->setEditable(true);
  fst_source_box_->setGeometry(kLabelWidth, 25, 368, 25);
  // Default sources fill the drop-downs; OnBdeckWindowCreated then replaces the edit text with the
  // stored source.
  for (const std::string& source : DefaultDatSources()) dat_source_box_->addItem(QString::fromStdString(source));
  for (const std::string& source : DefaultFstSources()) fst_source_box_->addItem(QString::fromStdString(source));
  dat_source_caption_->setBuddy(dat_source_box_);
  fst_source_caption_->setBuddy(fst_source_box_);
  // Their captions come from the language file: shown as written, never as markup.
  dat_source_caption_->setTextFormat(Qt::PlainText);
  fst_source_caption_->setTextFormat(Qt::PlainText);

  listing_group_ = new QGroupBox(QStringLiteral("b-deck列表"), this);
  // Within the 272-pixel client area, so its bottom edge shows; its controls keep 6 pixels clear of it.
  listing_group_->setGeometry(4, 50, 416, 220);
  refresh_choice_box_ = new QComboBox(listing_group_);
  refresh_choice_box_->setGeometry(8, 16, 296, 25);
  for (const char* choice : kRefreshChoices) refresh_choice_box_->addItem(QString::fromUtf8(choice));
  remote_list_ = new QListWidget(listing_group_);
  remote_list_->setGeometry(8, 41, 296, 173);
  refresh_button_ = new QPushButton(QString::fromUtf8(kButtonTexts[kListing].caption), listing_group_);
  refresh_button_->setGeometry(308, 16, 100, 32);
  storm_id_box_ = new QLineEdit(listing_group_);
  storm_id_box_->setGeometry(308, 96, 76, 24);
  extension_box_ = new QLineEdit(QStringLiteral("dat"), listing_group_);
  extension_box_->setGeometry(384, 96, 24, 24);
  load_bdeck_button_ = new QPushButton(QString::fromUtf8(kButtonTexts[kBdeckLoad].caption), listing_group_);
  load_bdeck_button_->setGeometry(308, 120, 100, 32);
  load_forecast_button_ = new QPushButton(QString::fromUtf8(kButtonTexts[kForecastLoad].caption), listing_group_);
  load_forecast_button_->setGeometry(308, 152, 100, 32);
  download_button_ = new QPushButton(QString::fromUtf8(kButtonTexts[kRawDownload].caption), listing_group_);
  download_button_->setGeometry(308, 182, 100, 32);
  // Only the load button is the default button; focus does not move that role around.
  for (QPushButton* button : {refresh_button_, load_bdeck_button_, load_forecast_button_, download_button_})
    button->setAutoDefault(false);
  load_bdeck_button_->setDefault(true);

  // The bar itself stays hidden; it only carries the DownloadList popup that a right-click on the
  // download button opens, and it gets the menu style in OnBdeckWindowCreated.
  menu_colours_bar_ = new QMenuBar(this);
  menu_colours_bar_->hide();
  DownloadList = new QMenu(QStringLiteral("DownloadList"), menu_colours_bar_);
  DownloadList->setObjectName(QStringLiteral("DownloadList"));
  menu_colours_bar_->addMenu(DownloadList);
  download_bdeck_item = DownloadList->addAction(QStringLiteral("下载b-deck（默认）"));
  download_forecast_item = DownloadList->addAction(QStringLiteral("下载forecast"));
  // The two items behave as a radio pair only because each menu handler unchecks the other one;
  // b-deck is the starting choice.
  download_bdeck_item->setCheckable(true);
  download_forecast_item->setCheckable(true);
  download_bdeck_item->setChecked(true);
  RegisterMenuBar(MenuBarOwner::kBdeck, menu_colours_bar_);

  connect(refresh_button_, &QPushButton::clicked, this, [this] { OnBdeckRefreshClicked(); });
  connect(load_bdeck_button_, &QPushButton::clicked, this, [this] { OnBdeckLoadBdeckClicked(); });
  connect(load_forecast_button_, &QPushButton::clicked, this, [this] { OnBdeckLoadForecastClicked(); });
  connect(download_button_, &QPushButton::clicked, this, [this] { OnBdeckDownloadClicked(); });
  connect(remote_list_, &QListWidget::itemSelectionChanged, this, [this] { OnBdeckListSelected(); });
  connect(remote_list_, &QListWidget::itemDoubleClicked, this, [this] { OnBdeckListDoubleClicked(); });
  connect(download_bdeck_item, &QAction::triggered, this, [this] { OnBdeckDownloadMenuBdeck(); });
  connect(download_forecast_item, &QAction::triggered, this, [this] { OnBdeckDownloadMenuForecast(); });
  connect(refresh_choice_box_, &QComboBox::currentIndexChanged, this,
          [this](int index) { OnBdeckAutoRefreshChoiceChanged(index); });
  // Lets eventFilter catch a right-button release on the download button.
  download_button_->installEventFilter(this);

  texts_->AddWindowTitle(this, "btk.title");
  texts_->Add(dat_source_caption_, "btk.unit.btk_source");
  texts_->Add(fst_source_caption_, "btk.unit.fst_source");
  texts_->Add(listing_group_, "btk.unit.fieldset");
  // Each combo item needs its own entry, because its text is read and written by index rather than
  // through a widget caption.
  for (int i = 0; i < 3; ++i) {
    texts_->AddCustom(
        refresh_choice_box_, "btk.unit.auto_update." + std::to_string(i),
        [this, i] { return refresh_choice_box_->itemText(i); },
        [this, i](const QString& text) { refresh_choice_box_->setItemText(i, text); });
  }
  texts_->Add(refresh_button_, kButtonTexts[kListing].key);
  texts_->Add(load_bdeck_button_, kButtonTexts[kBdeckLoad].key);
  texts_->Add(load_forecast_button_, kButtonTexts[kForecastLoad].key);
  texts_->Add(download_button_, kButtonTexts[kRawDownload].key);
  texts_->Add(download_bdeck_item, "btk.menu.download.btk");
  texts_->Add(download_forecast_item, "btk.menu.download.fst");
  ApplyOnFirstActivation(this, [this] { ApplyBdeckWindowLanguage(); });
}

// Also reachable through OnBdeckWindowDestroying directly; destroyed_ makes any second call do
// nothing.
BdeckWindow::~BdeckWindow() { OnBdeckWindowDestroying(); }

// Every cancel flag is set before any thread is joined, so no join waits on a worker that has not
// yet been told to stop. Clearing handles_ leaves no button in its running state. The listed items
// and the two source texts are saved on every destruction, whether or not anything was loaded.
void BdeckWindow::OnBdeckWindowDestroying() {
  if (destroyed_) return;
  destroyed_ = true;
  for (Worker& worker : workers_) *worker.cancel = true;
  FtpDisconnect();
  for (Worker& worker : workers_) {
    if (worker.thread.joinable()) worker.thread.join();
  }
  workers_.clear();
  handles_ = {};
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(remote_list_->count()));
  for (int i = 0; i < remote_list_->count(); ++i) items.push_back(remote_list_->item(i)->text().toStdString());
  SaveListingCache(items);
  WriteSources(Text(dat_source_box_), Text(fst_source_box_));
}

// Call once, after construction and before exec; it sizes the window and fills it from stored
// state.
void BdeckWindow::OnBdeckWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, kClientWidth, kClientHeight, centre_over);
  ApplyMenuStyle(menu_colours_bar_, true);
  // The source boxes stretch to the right edge: for example, at a width of 424 a box at x 56
  // becomes 368 pixels wide.
  dat_source_box_->resize(width() - dat_source_box_->x(), dat_source_box_->height());
  fst_source_box_->resize(width() - fst_source_box_->x(), fst_source_box_->height());
  for (const std::string& item : LoadListingCache()) remote_list_->addItem(QString::fromStdString(item));
  dat_source_box_->setEditText(QString::fromStdString(ReadDatSource()));
  fst_source_box_->setEditText(QString::fromStdString(ReadFstSource()));
  // Showing the remembered choice is no change of it: nothing is written.
  const int choice = ReadAutoRefreshChoice();
  {
    const QSignalBlocker quiet(refresh_choice_box_);
    // A stored choice outside 0..2, such as -1, shows index 0, which is "off".
    refresh_choice_box_->setCurrentIndex(choice >= 0 && choice < refresh_choice_box_->count() ? choice : 0);
  }
  // The first-open flag is read before it is cleared, so only the first window opened in a run
  // sees it as true.
  if (RefreshOnOpen(choice, Globals().bdeck_first_open)) OnBdeckRefreshClicked();
  Globals().bdeck_first_open = false;
}

void BdeckWindow::ApplyBdeckWindowLanguage() {
  texts_->Apply();
  FitCaptionColumn({{dat_source_caption_, dat_source_box_}, {fst_source_caption_, fst_source_box_}});
  FitDropDownsOf(this);
  // A worker started before the first activation keeps its button showing "cancel".
  for (Job job : {kListing, kBdeckLoad, kForecastLoad, kRawDownload}) {
    if (handles_[job] != 0) SetButtonCaption(job, true);
  }
}

// The return after the switch covers a Job value outside the four cases.
QPushButton* BdeckWindow::ButtonOf(Job job) const {
  switch (job) {
    case kListing:
      return refresh_button_;
    case kBdeckLoad:
      return load_bdeck_button_;
    case kForecastLoad:
      return load_forecast_button_;
    case kRawDownload:
      return download_button_;
  }
  return refresh_button_;
}

// While a job runs, its button shows the shared "btk.cancel" text, falling back to that job's own
// default cancel caption.
void BdeckWindow::SetButtonCaption(Job job, bool running) {
  const ButtonTexts& texts = kButtonTexts[job];
  ButtonOf(job)->setText(
      ToCaption(running ? Translate("btk.cancel", texts.cancel) : Translate(texts.key, texts.caption)));
}

// While a job runs, every other control is disabled, leaving only that job's button usable, to
// cancel it. Ending a job re-enables all of them, which is consistent because no second job can
// start meanwhile.
void BdeckWindow::SetJobControls(Job job, bool running) {
  SetButtonCaption(job, running);
  for (QWidget* control :
       std::initializer_list<QWidget*>{dat_source_box_, fst_source_box_, remote_list_, storm_id_box_, extension_box_,
                                       refresh_button_, load_bdeck_button_, load_forecast_button_, download_button_}) {
    if (control != ButtonOf(job)) control->setEnabled(!running);
  }
  // Enter would cancel the load: it is no default button while it runs.
  if (job == kBdeckLoad) load_bdeck_button_->setDefault(!running);
}

// Handles only grow, so a late message from an older worker never matches the current
// handles_[job]. The thread captures the shared cancel flag itself, which keeps the flag alive
// after its Worker entry is erased. Since `this` is the context of the posted call, the call is
// dropped if the window has been destroyed by then.
void BdeckWindow::StartWorker(Job job, Work work) {
  // A cancelled worker may still be writing a converted file: the next one waits for it.
  JoinCancelledWorkers();
  const int handle = ++last_handle_;
  handles_[job] = handle;
  SetJobControls(job, true);
  Worker worker;
  worker.handle = handle;
  worker.cancel = std::make_shared<std::atomic<bool>>(false);
  worker.thread = std::thread([this, handle, cancel = worker.cancel, work = std::move(work)] {
    std::function<void()> finish = work(cancel.get());
    // Runs on the user-interface thread; dropped when the window is gone by then.
    QMetaObject::invokeMethod(
        this, [this, handle, finish = std::move(finish)] { OnWorkerEnded(handle, finish); }, Qt::QueuedConnection);
  });
  workers_.push_back(std::move(worker));
}

// The handle is cleared and the controls restored at once, without waiting. The cancelled worker
// stays in workers_ until it ends, or until the next StartWorker joins it, and OnWorkerEnded
// discards its finish closure.
void BdeckWindow::CancelWorker(Job job) {
  for (Worker& worker : workers_) {
    if (worker.handle != handles_[job]) continue;
    worker.cancelled = true;
    *worker.cancel = true;
  }
  FtpDisconnect();
  handles_[job] = 0;
  SetJobControls(job, false);
}

// cancelled starts as true, so a handle no longer in workers_ (already joined by
// JoinCancelledWorkers) runs nothing. The join is quick because posting this call is the thread's
// last step.
void BdeckWindow::OnWorkerEnded(int handle, const std::function<void()>& finish) {
  bool cancelled = true;
  for (auto it = workers_.begin(); it != workers_.end(); ++it) {
    if (it->handle != handle) continue;
    cancelled = it->cancelled;
    if (it->thread.joinable()) it->thread.join();  // it has nothing left to do but end
    workers_.erase(it);
    break;
  }
  if (cancelled) return;
  // Only a handle still recorded for its job is cleared; finish then restores the controls itself
  // through SetJobControls.
  for (int& running : handles_) {
    if (running == handle) running = 0;
  }
  if (finish) finish();
}

// Joins on the user-interface thread, so it blocks until every cancelled worker has really ended;
// workers that were not cancelled are left running.
void BdeckWindow::JoinCancelledWorkers() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (!it->cancelled) {
      ++it;
      continue;
    }
    if (it->thread.joinable()) it->thread.join();
    it = workers_.erase(it);
  }
}

// The same button starts the listing and cancels a running one. The finish closure replaces the
// list only when the result asks for it, so a failed listing keeps the old items.
void BdeckWindow::OnBdeckRefreshClicked() {
  refresh_button_->setFocus();
  if (handles_[kListing] != 0) {
    CancelWorker(kListing);
    return;
  }
  const std::string source = Text(dat_source_box_);
  StartWorker(kListing, [this, source](const std::atomic<bool>* cancel) -> std::function<void()> {
    auto result = std::make_shared<ListingResult>(ListRemoteBdeckFiles(source, cancel));
    return [this, source, result] {
      if (result->replace_list) {
        remote_list_->clear();
        for (const std::string& item : result->items) remote_list_->addItem(QString::fromStdString(item));
      }
      if (result->status == ListingStatus::kNoContent) ShowNoContentMessage(source);
      SetJobControls(kListing, false);
    };
  });
}

// Nothing starts without both a storm id and a source. A selected list item supplies the listed
// file name; without a selection the request has none.
void BdeckWindow::OnBdeckLoadBdeckClicked() {
  load_bdeck_button_->setFocus();
  if (handles_[kBdeckLoad] != 0) {
    CancelWorker(kBdeckLoad);
    return;
  }
  DownloadRequest request;
  request.source = Text(dat_source_box_);
  request.storm_id = Text(storm_id_box_);
  request.extension = Text(extension_box_);
  if (request.storm_id.empty() || request.source.empty()) return;
  if (const QListWidgetItem* item = remote_list_->currentItem(); item != nullptr && item->isSelected()) {
    request.listed_name = ListedNameFor(item->text().toStdString(), request.storm_id, request.extension);
  }
  request.radii_mode = RadiiModeFromOptions();
  StartWorker(kBdeckLoad, [this, request](const std::atomic<bool>* cancel) mutable -> std::function<void()> {
    request.cancel = cancel;
    auto result = std::make_shared<DownloadResult>(DownloadBdeckTrack(request));
    return [this, result] {
      FinishBdeckLoad(*result);
      SetJobControls(kBdeckLoad, false);
      // accept ends exec in ExecBdeckWindow.
      accept();  // the command that opened the window draws the track
    };
  });
}

// A forecast load uses the FST source, and it sends neither the extension nor a listed name.
void BdeckWindow::OnBdeckLoadForecastClicked() {
  load_forecast_button_->setFocus();
  if (handles_[kForecastLoad] != 0) {
    CancelWorker(kForecastLoad);
    return;
  }
  DownloadRequest request;
  request.source = Text(fst_source_box_);
  request.storm_id = Text(storm_id_box_);
  if (request.storm_id.empty() || request.source.empty()) return;
  StartWorker(kForecastLoad, [this, request](const std::atomic<bool>* cancel) mutable -> std::function<void()> {
    request.cancel = cancel;
    DownloadForecastTrack(request);
    return [this] {
      // A forecast load says nothing of its own failures; a missing internet library is still told.
      TellIfInternetLibraryMissing();
      SetJobControls(kForecastLoad, false);
      accept();
    };
  });
}

void BdeckWindow::OnBdeckDownloadClicked() {
  download_button_->setFocus();
  if (handles_[kRawDownload] != 0) {
    CancelWorker(kRawDownload);
    return;
  }
  // The checked DownloadList item picks the kind, and the kind picks which source box is read.
  // Unlike a load, an empty storm id or source does not stop the request here.
  const RawKind kind = download_forecast_item->isChecked() ? RawKind::kForecast : RawKind::kBdeck;
  DownloadRequest request;
  request.source = Text(kind == RawKind::kForecast ? fst_source_box_ : dat_source_box_);
  request.storm_id = Text(storm_id_box_);
  request.extension = Text(extension_box_);
  if (const QListWidgetItem* item = remote_list_->currentItem(); item != nullptr && item->isSelected()) {
    request.listed_name = ListedNameFor(item->text().toStdString(), request.storm_id, request.extension);
  }
  StartWorker(kRawDownload, [this, request, kind](const std::atomic<bool>* cancel) mutable -> std::function<void()> {
    request.cancel = cancel;
    auto result = std::make_shared<DownloadResult>(DownloadRemoteFile(request, kind));
    return [this, result] {
      ReportRemoteDownload(*result);
      SetJobControls(kRawDownload, false);
    };
  });
}

// Only the first selected item fills the storm id and extension boxes; an empty selection leaves
// both unchanged.
void BdeckWindow::OnBdeckListSelected() {
  const QList<QListWidgetItem*> selected = remote_list_->selectedItems();
  if (selected.isEmpty()) return;
  const StormOfItem storm = ReadStormOfItem(selected.front()->text().toStdString());
  storm_id_box_->setText(QString::fromStdString(storm.id));
  extension_box_->setText(QString::fromStdString(storm.extension));
}

void BdeckWindow::OnBdeckListDoubleClicked() { OnBdeckLoadBdeckClicked(); }

// popup returns at once; the chosen item's handler starts the download later.
QMenu* BdeckWindow::OnBdeckDownloadRightUp(const QPoint& global) {
  DownloadList->popup(global);
  return DownloadList;
}

// Choosing an item both switches the kind and starts a download right away. If a download is
// already running, OnBdeckDownloadClicked cancels it instead.
void BdeckWindow::OnBdeckDownloadMenuBdeck() {
  download_bdeck_item->setChecked(true);
  download_forecast_item->setChecked(false);
  OnBdeckDownloadClicked();
}

void BdeckWindow::OnBdeckDownloadMenuForecast() {
  download_bdeck_item->setChecked(false);
  download_forecast_item->setChecked(true);
  OnBdeckDownloadClicked();
}

// Index -1, which a cleared combo reports, is not written. The signal blocker in
// OnBdeckWindowCreated keeps the initial choice from being written back.
void BdeckWindow::OnBdeckAutoRefreshChoiceChanged(int index) {
  if (index >= 0) WriteAutoRefreshChoice(index);
}

// A right-button release on the enabled download button opens the kind menu and is consumed. Any
// other event, or a release on the disabled button, goes to QDialog's own handling.
bool BdeckWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == download_button_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton && download_button_->isEnabled()) {
      OnBdeckDownloadRightUp(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// exec blocks until accept or close. The QPointer turns into null if the window is destroyed
// meanwhile, and deleting null does nothing.
void ExecBdeckWindow(QWidget* parent) {
  QPointer<BdeckWindow> window = new BdeckWindow(parent);
  window->OnBdeckWindowCreated(parent);
  window->exec();
  delete window.data();  // the destroying handler runs before the opener draws
}

// The item and the main window are held through QPointer: once either is gone, set_item_enabled
// does nothing and open_window passes a null parent.
void RunBdeckMenuCommand(QWidget* main_window, QAction* item,
                         std::function<void(const std::function<void()>& draw)> run_drawing) {
  BdeckCommandHooks hooks;
  const QPointer<QAction> guarded(item);
  hooks.set_item_enabled = [guarded](bool enabled) {
    if (guarded) guarded->setEnabled(enabled);
  };
  const QPointer<QWidget> parent(main_window);
  hooks.open_window = [parent] { ExecBdeckWindow(parent.data()); };
  hooks.run_drawing = std::move(run_drawing);
  OnMainMenuInternetBdeck(hooks);
}

}  // namespace vantorel
