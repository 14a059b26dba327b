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

constexpr int kClientWidth = 424;
constexpr int kClientHeight = 272;
constexpr int kLabelWidth = 56;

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

constexpr const char* kRefreshChoices[] = {"自动更新列表：关闭", "自动更新列表：此窗口每次打开时更新",
                                           "自动更新列表：在程序运行后第一次打开此窗口时更新"};

std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }
std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

BdeckWindow::BdeckWindow(QWidget* parent) : QDialog(parent), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("b-deck (HTTP & FTP)"));
  resize(kClientWidth, kClientHeight);

  标签1 = new QLabel(QStringLiteral("&DAT来源："), this);
  标签1->setGeometry(0, 0, kLabelWidth, 20);
  组合框1 = new QComboBox(this);
  组合框1->setEditable(true);
  组合框1->setGeometry(kLabelWidth, 0, 368, 25);
  标签2 = new QLabel(QStringLiteral("&FST来源："), this);
  标签2->setGeometry(0, 25, kLabelWidth, 20);
  组合框2 = new QComboBox(this);
  组合框2->setEditable(true);
  组合框2->setGeometry(kLabelWidth, 25, 368, 25);
  for (const std::string& source : DefaultDatSources()) 组合框1->addItem(QString::fromStdString(source));
  for (const std::string& source : DefaultFstSources()) 组合框2->addItem(QString::fromStdString(source));
  标签1->setBuddy(组合框1);
  标签2->setBuddy(组合框2);
  // Their captions come from the language file: shown as written, never as markup.
  标签1->setTextFormat(Qt::PlainText);
  标签2->setTextFormat(Qt::PlainText);

  分组框1 = new QGroupBox(QStringLiteral("b-deck列表"), this);
  // Within the 272-pixel client area, so its bottom edge shows; its controls keep 6 pixels clear of it.
  分组框1->setGeometry(4, 50, 416, 220);
  组合框3 = new QComboBox(分组框1);
  组合框3->setGeometry(8, 16, 296, 25);
  for (const char* choice : kRefreshChoices) 组合框3->addItem(QString::fromUtf8(choice));
  列表框1 = new QListWidget(分组框1);
  列表框1->setGeometry(8, 41, 296, 173);
  按钮3 = new QPushButton(QString::fromUtf8(kButtonTexts[kListing].caption), 分组框1);
  按钮3->setGeometry(308, 16, 100, 32);
  编辑框1 = new QLineEdit(分组框1);
  编辑框1->setGeometry(308, 96, 76, 24);
  编辑框2 = new QLineEdit(QStringLiteral("dat"), 分组框1);
  编辑框2->setGeometry(384, 96, 24, 24);
  按钮4 = new QPushButton(QString::fromUtf8(kButtonTexts[kBdeckLoad].caption), 分组框1);
  按钮4->setGeometry(308, 120, 100, 32);
  按钮1 = new QPushButton(QString::fromUtf8(kButtonTexts[kForecastLoad].caption), 分组框1);
  按钮1->setGeometry(308, 152, 100, 32);
  按钮2 = new QPushButton(QString::fromUtf8(kButtonTexts[kRawDownload].caption), 分组框1);
  按钮2->setGeometry(308, 182, 100, 32);
  // Only the load button is the default button; focus does not move that role around.
  for (QPushButton* button : {按钮3, 按钮4, 按钮1, 按钮2}) button->setAutoDefault(false);
  按钮4->setDefault(true);

  超级菜单1 = new QMenuBar(this);
  超级菜单1->setObjectName(QStringLiteral("超级菜单1"));
  超级菜单1->hide();
  DownloadList = new QMenu(QStringLiteral("DownloadList"), 超级菜单1);
  DownloadList->setObjectName(QStringLiteral("DownloadList"));
  超级菜单1->addMenu(DownloadList);
  download_bdeck_item = DownloadList->addAction(QStringLiteral("下载b-deck（默认）"));
  download_forecast_item = DownloadList->addAction(QStringLiteral("下载forecast"));
  download_bdeck_item->setCheckable(true);
  download_forecast_item->setCheckable(true);
  download_bdeck_item->setChecked(true);
  RegisterMenuBar(MenuBarOwner::kBdeck, 超级菜单1);

  connect(按钮3, &QPushButton::clicked, this, [this] { OnBdeckRefreshClicked(); });
  connect(按钮4, &QPushButton::clicked, this, [this] { OnBdeckLoadBdeckClicked(); });
  connect(按钮1, &QPushButton::clicked, this, [this] { OnBdeckLoadForecastClicked(); });
  connect(按钮2, &QPushButton::clicked, this, [this] { OnBdeckDownloadClicked(); });
  connect(列表框1, &QListWidget::itemSelectionChanged, this, [this] { OnBdeckListSelected(); });
  connect(列表框1, &QListWidget::itemDoubleClicked, this, [this] { OnBdeckListDoubleClicked(); });
  connect(download_bdeck_item, &QAction::triggered, this, [this] { OnBdeckDownloadMenuBdeck(); });
  connect(download_forecast_item, &QAction::triggered, this, [this] { OnBdeckDownloadMenuForecast(); });
  connect(组合框3, &QComboBox::currentIndexChanged, this,
          [this](int index) { OnBdeckAutoRefreshChoiceChanged(index); });
  按钮2->installEventFilter(this);

  texts_->AddWindowTitle(this, "btk.title");
  texts_->Add(标签1, "btk.unit.btk_source");
  texts_->Add(标签2, "btk.unit.fst_source");
  texts_->Add(分组框1, "btk.unit.fieldset");
  for (int i = 0; i < 3; ++i) {
    texts_->AddCustom(
        组合框3, "btk.unit.auto_update." + std::to_string(i), [this, i] { return 组合框3->itemText(i); },
        [this, i](const QString& text) { 组合框3->setItemText(i, text); });
  }
  texts_->Add(按钮3, kButtonTexts[kListing].key);
  texts_->Add(按钮4, kButtonTexts[kBdeckLoad].key);
  texts_->Add(按钮1, kButtonTexts[kForecastLoad].key);
  texts_->Add(按钮2, kButtonTexts[kRawDownload].key);
  texts_->Add(download_bdeck_item, "btk.menu.download.btk");
  texts_->Add(download_forecast_item, "btk.menu.download.fst");
  ApplyOnFirstActivation(this, [this] { ApplyBdeckWindowLanguage(); });
}

BdeckWindow::~BdeckWindow() { OnBdeckWindowDestroying(); }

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
  items.reserve(static_cast<std::size_t>(列表框1->count()));
  for (int i = 0; i < 列表框1->count(); ++i) items.push_back(列表框1->item(i)->text().toStdString());
  SaveListingCache(items);
  WriteSources(Text(组合框1), Text(组合框2));
}

void BdeckWindow::OnBdeckWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, kClientWidth, kClientHeight, centre_over);
  ApplyMenuStyle(超级菜单1, true);
  组合框1->resize(width() - 组合框1->x(), 组合框1->height());
  组合框2->resize(width() - 组合框2->x(), 组合框2->height());
  for (const std::string& item : LoadListingCache()) 列表框1->addItem(QString::fromStdString(item));
  组合框1->setEditText(QString::fromStdString(ReadDatSource()));
  组合框2->setEditText(QString::fromStdString(ReadFstSource()));
  // Showing the remembered choice is no change of it: nothing is written.
  const int choice = ReadAutoRefreshChoice();
  {
    const QSignalBlocker quiet(组合框3);
    组合框3->setCurrentIndex(choice >= 0 && choice < 组合框3->count() ? choice : 0);
  }
  if (RefreshOnOpen(choice, Globals().bdeck_first_open)) OnBdeckRefreshClicked();
  Globals().bdeck_first_open = false;
}

void BdeckWindow::ApplyBdeckWindowLanguage() {
  texts_->Apply();
  FitCaptionColumn({{标签1, 组合框1}, {标签2, 组合框2}});
  FitDropDownsOf(this);
  // A worker started before the first activation keeps its button showing "cancel".
  for (Job job : {kListing, kBdeckLoad, kForecastLoad, kRawDownload}) {
    if (handles_[job] != 0) SetButtonCaption(job, true);
  }
}

QPushButton* BdeckWindow::ButtonOf(Job job) const {
  switch (job) {
    case kListing:
      return 按钮3;
    case kBdeckLoad:
      return 按钮4;
    case kForecastLoad:
      return 按钮1;
    case kRawDownload:
      return 按钮2;
  }
  return 按钮3;
}

void BdeckWindow::SetButtonCaption(Job job, bool running) {
  const ButtonTexts& texts = kButtonTexts[job];
  ButtonOf(job)->setText(
      ToCaption(running ? Translate("btk.cancel", texts.cancel) : Translate(texts.key, texts.caption)));
}

void BdeckWindow::SetJobControls(Job job, bool running) {
  SetButtonCaption(job, running);
  for (QWidget* control :
       std::initializer_list<QWidget*>{组合框1, 组合框2, 列表框1, 编辑框1, 编辑框2, 按钮3, 按钮4, 按钮1, 按钮2}) {
    if (control != ButtonOf(job)) control->setEnabled(!running);
  }
  // Enter would cancel the load: it is no default button while it runs.
  if (job == kBdeckLoad) 按钮4->setDefault(!running);
}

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
  for (int& running : handles_) {
    if (running == handle) running = 0;
  }
  if (finish) finish();
}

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

void BdeckWindow::OnBdeckRefreshClicked() {
  按钮3->setFocus();
  if (handles_[kListing] != 0) {
    CancelWorker(kListing);
    return;
  }
  const std::string source = Text(组合框1);
  StartWorker(kListing, [this, source](const std::atomic<bool>* cancel) -> std::function<void()> {
    auto result = std::make_shared<ListingResult>(ListRemoteBdeckFiles(source, cancel));
    return [this, source, result] {
      if (result->replace_list) {
        列表框1->clear();
        for (const std::string& item : result->items) 列表框1->addItem(QString::fromStdString(item));
      }
      if (result->status == ListingStatus::kNoContent) ShowNoContentMessage(source);
      SetJobControls(kListing, false);
    };
  });
}

void BdeckWindow::OnBdeckLoadBdeckClicked() {
  按钮4->setFocus();
  if (handles_[kBdeckLoad] != 0) {
    CancelWorker(kBdeckLoad);
    return;
  }
  DownloadRequest request;
  request.source = Text(组合框1);
  request.storm_id = Text(编辑框1);
  request.extension = Text(编辑框2);
  if (request.storm_id.empty() || request.source.empty()) return;
  if (const QListWidgetItem* item = 列表框1->currentItem(); item != nullptr && item->isSelected()) {
    request.listed_name = ListedNameFor(item->text().toStdString(), request.storm_id, request.extension);
  }
  request.radii_mode = RadiiModeFromOptions();
  StartWorker(kBdeckLoad, [this, request](const std::atomic<bool>* cancel) mutable -> std::function<void()> {
    request.cancel = cancel;
    auto result = std::make_shared<DownloadResult>(DownloadBdeckTrack(request));
    return [this, result] {
      FinishBdeckLoad(*result);
      SetJobControls(kBdeckLoad, false);
      accept();  // the command that opened the window draws the track
    };
  });
}

void BdeckWindow::OnBdeckLoadForecastClicked() {
  按钮1->setFocus();
  if (handles_[kForecastLoad] != 0) {
    CancelWorker(kForecastLoad);
    return;
  }
  DownloadRequest request;
  request.source = Text(组合框2);
  request.storm_id = Text(编辑框1);
  if (request.storm_id.empty() || request.source.empty()) return;
  StartWorker(kForecastLoad, [this, request](const std::atomic<bool>* cancel) mutable -> std::function<void()> {
    request.cancel = cancel;
    DownloadForecastTrack(request);
    return [this] {
      SetJobControls(kForecastLoad, false);
      accept();
    };
  });
}

void BdeckWindow::OnBdeckDownloadClicked() {
  按钮2->setFocus();
  if (handles_[kRawDownload] != 0) {
    CancelWorker(kRawDownload);
    return;
  }
  const RawKind kind = download_forecast_item->isChecked() ? RawKind::kForecast : RawKind::kBdeck;
  DownloadRequest request;
  request.source = Text(kind == RawKind::kForecast ? 组合框2 : 组合框1);
  request.storm_id = Text(编辑框1);
  request.extension = Text(编辑框2);
  if (const QListWidgetItem* item = 列表框1->currentItem(); item != nullptr && item->isSelected()) {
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

void BdeckWindow::OnBdeckListSelected() {
  const QList<QListWidgetItem*> selected = 列表框1->selectedItems();
  if (selected.isEmpty()) return;
  const StormOfItem storm = ReadStormOfItem(selected.front()->text().toStdString());
  编辑框1->setText(QString::fromStdString(storm.id));
  编辑框2->setText(QString::fromStdString(storm.extension));
}

void BdeckWindow::OnBdeckListDoubleClicked() { OnBdeckLoadBdeckClicked(); }

QMenu* BdeckWindow::OnBdeckDownloadRightUp(const QPoint& global) {
  DownloadList->popup(global);
  return DownloadList;
}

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

void BdeckWindow::OnBdeckAutoRefreshChoiceChanged(int index) {
  if (index >= 0) WriteAutoRefreshChoice(index);
}

bool BdeckWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == 按钮2 && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton && 按钮2->isEnabled()) {
      OnBdeckDownloadRightUp(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ExecBdeckWindow(QWidget* parent) {
  QPointer<BdeckWindow> window = new BdeckWindow(parent);
  window->OnBdeckWindowCreated(parent);
  window->exec();
  delete window.data();  // the destroying handler runs before the opener draws
}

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
