/*
 * Builds the folder-picking dialog: a drive list, a folder tree, a list of quick places, a preview
 * of the chosen folder's track files, a status line and two buttons. RunOpenFolderWindow
 * constructs it, calls OnOpenFolderWindowCreated to fill the lists and select the last folder,
 * then runs it modally. Picking a drive, quick place or tree folder updates folder_ and refreshes
 * the preview. Open starts search_ on a worker and polls its status on a timer; the worker's
 * finish is posted back as a queued OnSearchFinished, which moves the results into
 * Globals().open_file_queue and accepts. Cancel, Escape and the close box all go through reject,
 * which stops a running search and empties the queue. setting_folder_ marks tree changes the code
 * makes itself, so handlers can tell them apart from the user's; follow_chosen_ keeps the chosen
 * folder in view while the tree loads.
 */
#include "windows/ui/open_folder_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "state/globals.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"

namespace vantorel {

namespace {

// The status line is refreshed at this period while a search runs; the found count is polled from
// search_, not pushed by the worker.
constexpr int kStatusIntervalMs = 200;

// QStandardPaths gives an empty string when it cannot find the location; the quick-place handler
// skips such an empty entry.
std::string StandardFolder(QStandardPaths::StandardLocation location) {
  return QStandardPaths::writableLocation(location).toStdString();
}

}  // namespace

OpenFolderWindow::OpenFolderWindow(QWidget* centre_over)
    : QDialog(centre_over), centre_over_(centre_over), texts_(std::make_unique<WindowTexts>()) {
  // Built-in text: texts_ replaces it, and the captions registered below, when the window is first
  // activated.
  setWindowTitle(QStringLiteral("打开当前目录下所有路径文件"));
  resize(400, 300);
  drive_list_ = new QComboBox(this);
  drive_list_->setGeometry(0, 0, 200, 24);
  folder_tree_ = new QTreeView(this);
  folder_tree_->setGeometry(0, 24, 200, 200);
  folder_model_ = new QFileSystemModel(this);
  // Folders only; the preview list shows the files.
  folder_model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  // Rooting the model at the file system root lets SetFolder look up a folder on any drive by its
  // path.
  folder_model_->setRootPath(QStringLiteral("/"));
  folder_tree_->setModel(folder_model_);
  // Only column 0, the name, is kept: the model's other columns (size, type, date) are hidden.
  for (int column = 1; column < folder_model_->columnCount(); ++column) folder_tree_->hideColumn(column);
  folder_tree_->header()->hide();
  // The one column is as wide as its longest name, so a deep folder can be scrolled to sideways.
  folder_tree_->header()->setStretchLastSection(false);
  folder_tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  folder_tree_->setSortingEnabled(true);
  folder_tree_->sortByColumn(0, Qt::AscendingOrder);
  quick_place_list_ = new QComboBox(this);
  quick_place_list_->setGeometry(200, 0, 200, 24);
  // The order must match quick_places_ in OnOpenFolderWindowCreated, index for index, and the
  // "jump_to" text keys registered below; item 0 is the caption and has no folder.
  for (const char* caption : {"收藏夹", "程序目录", "桌面", "我的文档", "主文件夹"}) {
    quick_place_list_->addItem(QString::fromUtf8(caption));
  }
  preview_list_ = new QListWidget(this);
  preview_list_->setGeometry(200, 24, 200, 200);
  hint_label_ = new QLabel(QStringLiteral("当前模式下将自动查找选中目录下的所有路径文件并打开；"
                                          "需选择单个文件请通过“打开热带气旋路径文件”选择文件。"),
                           this);
  hint_label_->setGeometry(4, 226, 392, 40);
  hint_label_->setTextFormat(Qt::PlainText);
  hint_label_->setWordWrap(true);
  status_label_ = new QLabel(this);
  status_label_->setGeometry(4, 266, 232, 34);
  status_label_->setTextFormat(Qt::PlainText);
  open_button_ = new QPushButton(QStringLiteral("&O.打开"), this);
  open_button_->setGeometry(240, 270, 76, 28);
  cancel_button_ = new QPushButton(QStringLiteral("&C.关闭"), this);
  cancel_button_->setGeometry(320, 270, 76, 28);
  // Neither button becomes the default when it takes focus, so Enter pressed in the tree or the
  // list presses neither.
  open_button_->setAutoDefault(false);
  cancel_button_->setAutoDefault(false);
  status_timer_ = new QTimer(this);

  // activated fires only on the user's pick, so setting the list back to its caption in the
  // handler does not call the handler again.
  connect(quick_place_list_, &QComboBox::activated, this, [this](int index) { OnOpenFolderQuickPlaceSelected(index); });
  connect(drive_list_, &QComboBox::activated, this, [this](int index) { OnOpenFolderDriveChanged(index); });
  connect(folder_tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            // SetFolder sets folder_ itself, and its callers refresh the preview; without this
            // guard the preview would be filled twice and focus would move to it.
            if (setting_folder_ || !current.isValid()) return;
            folder_ = folder_model_->filePath(current).toStdString();
            OnOpenFolderDirectoryChanged();
          });
  // The tree fills and sorts itself in the background, moving the chosen folder down as the
  // folders above it come in: it is brought back into view each time, until the user scrolls.
  connect(folder_model_, &QFileSystemModel::directoryLoaded, this, [this] { KeepChosenFolderInView(); });
  connect(folder_model_, &QAbstractItemModel::layoutChanged, this, [this] { KeepChosenFolderInView(); });
  connect(folder_model_, &QAbstractItemModel::rowsInserted, this, [this] { KeepChosenFolderInView(); });
  for (QScrollBar* bar : {folder_tree_->verticalScrollBar(), folder_tree_->horizontalScrollBar()}) {
    // actionTriggered comes from user scrolling only, not from setValue, so
    // KeepChosenFolderInView's own scrolling does not stop the following.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { follow_chosen_ = false; });
  }
  for (auto signal : {&QTreeView::expanded, &QTreeView::collapsed}) {
    connect(folder_tree_, signal, this, [this] {
      // The expand in SetFolder and the expansions caused by scrollTo happen with setting_folder_
      // set; only the user's own expand or collapse ends the following.
      if (!setting_folder_) follow_chosen_ = false;
    });
  }
  connect(open_button_, &QPushButton::clicked, this, [this] { OnOpenFolderOpenClicked(); });
  connect(cancel_button_, &QPushButton::clicked, this, [this] { OnOpenFolderCancelClicked(); });
  connect(status_timer_, &QTimer::timeout, this, [this] { OnOpenFolderTimerTick(); });

  // On Apply, each registered caption is looked up by its key; the quick-place items are not
  // widgets, so each one gets its own getter and setter, keyed by its index, 0 to 4.
  texts_->AddWindowTitle(this, "open.title");
  for (int i = 0; i < quick_place_list_->count(); ++i) {
    texts_->AddCustom(
        quick_place_list_, "open.unit.jump_to." + std::to_string(i),
        [this, i] { return quick_place_list_->itemText(i); },
        [this, i](const QString& text) { quick_place_list_->setItemText(i, text); });
  }
  texts_->Add(hint_label_, "open.unit.hint");
  texts_->Add(cancel_button_, "open.unit.close");
  texts_->Add(open_button_, "open.unit.open");
  // Runs after OnOpenFolderWindowCreated has filled the lists, since the window is first activated
  // only once exec shows it.
  ApplyOnFirstActivation(this, [this] { ApplyOpenFolderWindowLanguage(); });
}

OpenFolderWindow::~OpenFolderWindow() {
  // Before any member goes: the worker's last act may be a queued call to this window.
  search_.Stop();
}

void OpenFolderWindow::ApplyOpenFolderWindowLanguage() { texts_->Apply(); }

void OpenFolderWindow::OnOpenFolderWindowCreated() {
  AppGlobals& g = Globals();
  // Emptied at the start, so a window that is closed without finishing a search leaves no paths
  // behind.
  g.open_file_queue.clear();
  if (g.last_open_folder.empty()) g.last_open_folder = ProgramFolder();
  quick_places_ = {std::string(), ProgramFolder(), StandardFolder(QStandardPaths::DesktopLocation),
                   StandardFolder(QStandardPaths::DocumentsLocation), StandardFolder(QStandardPaths::HomeLocation)};
  mount_points_ = SystemMountPoints();
  // drives_ and the drive list are kept index for index; SetDriveFor may add to both.
  drives_ = DriveListItems(mount_points_, StandardFolder(QStandardPaths::HomeLocation));
  drive_list_->clear();
  for (const std::string& drive : drives_) drive_list_->addItem(QString::fromStdString(drive));
  SetDriveFor(g.last_open_folder);
  SetFolder(g.last_open_folder);
  SizeAndCentreWindow(this, 400, 300, centre_over_);
  ListFolderTrackFiles();
}

void OpenFolderWindow::SetDriveFor(const std::string& folder) {
  // A folder whose mount point is not listed adds that mount point as a new last entry. For
  // example, "/media/usb/data" with "/media/usb" not among the drives appends "/media/usb" and
  // selects it.
  const std::string drive = MountPointHolding(folder, mount_points_);
  auto it = std::find(drives_.begin(), drives_.end(), drive);
  if (it == drives_.end()) {
    drives_.push_back(drive);
    drive_list_->addItem(QString::fromStdString(drive));
    // The iterator is taken again because push_back may reallocate and invalidate the one from
    // find.
    it = drives_.end() - 1;
  }
  drive_list_->setCurrentIndex(static_cast<int>(it - drives_.begin()));
}

void OpenFolderWindow::SetFolder(const std::string& folder) {
  // A quick place or a drive may end in "/"; the tree's folder never does (the root aside).
  folder_ = SearchFolderText(folder);
  const QModelIndex index = folder_model_->index(QString::fromStdString(folder_));
  // A path the model cannot index leaves the tree as it was, but folder_ is already set, so the
  // preview still lists it.
  if (!index.isValid()) return;
  // Set so the currentChanged and expanded handlers ignore the selection and expansion below.
  setting_folder_ = true;
  folder_tree_->setCurrentIndex(index);
  folder_tree_->expand(index);
  // Each folder set by the code starts the following again, until the user scrolls, expands or
  // collapses.
  follow_chosen_ = true;
  KeepChosenFolderInView();
  setting_folder_ = false;
}

void OpenFolderWindow::KeepChosenFolderInView() {
  if (!follow_chosen_ || !folder_tree_->currentIndex().isValid()) return;
  // Scrolling there opens the folders on the way: not the user's doing.
  const bool was_setting = setting_folder_;
  setting_folder_ = true;
  folder_tree_->scrollTo(folder_tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
  // scrollTo centres the column, not the name: the name starts one indentation from the left.
  QScrollBar* sideways = folder_tree_->horizontalScrollBar();
  const QRect shown = folder_tree_->visualRect(folder_tree_->currentIndex());
  // Example: if the name's rectangle starts 140 px from the left and the indentation is 20 px, the
  // bar moves 120 px right, leaving the name one indentation from the edge.
  sideways->setValue(sideways->value() + shown.left() - folder_tree_->indentation());
  setting_folder_ = was_setting;
}

// Does what a click in the tree does: it sets the folder, then refreshes the preview and moves
// focus there. The drive list is not changed.
void OpenFolderWindow::ChooseFolder(const std::string& folder) {
  SetFolder(folder);
  OnOpenFolderDirectoryChanged();
}

void OpenFolderWindow::ListFolderTrackFiles() {
  preview_list_->clear();
  // Qualified so that the free function is called; unqualified, the name would find this member
  // function.
  for (const std::string& name : vantorel::ListFolderTrackFiles(folder_))
    preview_list_->addItem(QString::fromStdString(name));
}

void OpenFolderWindow::OnOpenFolderQuickPlaceSelected(int index) {
  // Item 0 is the caption, and out-of-range indices are ignored.
  if (index <= 0 || static_cast<std::size_t>(index) >= quick_places_.size()) return;
  const std::string place = quick_places_[static_cast<std::size_t>(index)];
  // Going back to the caption makes the list act as a menu; setCurrentIndex does not emit
  // activated.
  quick_place_list_->setCurrentIndex(0);
  // A place the desktop names but that was never made (no Desktop folder) leads nowhere.
  if (place.empty() || !FolderExists(place)) return;
  SetDriveFor(place);
  SetFolder(place);
  ListFolderTrackFiles();
  folder_tree_->setFocus();
}

void OpenFolderWindow::OnOpenFolderDriveChanged(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return;
  // No SetDriveFor is needed, since the drive list already shows this drive.
  SetFolder(drives_[static_cast<std::size_t>(index)]);
  ListFolderTrackFiles();
  folder_tree_->setFocus();
}

void OpenFolderWindow::OnOpenFolderDirectoryChanged() {
  ListFolderTrackFiles();
  preview_list_->setFocus();
}

void OpenFolderWindow::SetControlsEnabled(bool enabled) {
  // The cancel button is left out: the caller keeps it enabled so that it can stop a search.
  for (QWidget* control :
       std::initializer_list<QWidget*>{drive_list_, folder_tree_, preview_list_, open_button_, quick_place_list_}) {
    control->setEnabled(enabled);
  }
}

void OpenFolderWindow::OnOpenFolderOpenClicked() {
  // A second click during a search does nothing.
  if (searching_) return;
  // Saved before the search, so the next opening starts here even when the search is cancelled.
  Globals().last_open_folder = folder_;
  SetControlsEnabled(false);
  cancel_button_->setEnabled(true);  // now it cancels
  searching_ = true;
  status_timer_->start(kStatusIntervalMs);
  search_.Start(SearchFolderText(folder_), [this] {
    // On the worker: only a queued call, which is dropped if the window has gone by then.
    QMetaObject::invokeMethod(
        this, [this] { OnSearchFinished(); }, Qt::QueuedConnection);
  });
}

void OpenFolderWindow::OnSearchFinished() {
  if (!searching_) return;  // stopped meanwhile
  searching_ = false;
  status_timer_->stop();
  // The worker has ended: its list is ours now.
  Globals().open_file_queue = search_.TakeResults();
  status_label_->clear();
  // Closes with Accepted, which makes exec in RunOpenFolderWindow return.
  accept();
}

void OpenFolderWindow::OnOpenFolderTimerTick() {
  // When no search is running, the idle status text is shown.
  const FolderSearchStatus status = searching_ ? search_.Status() : FolderSearchStatus::kIdle;
  // Once the search reaches sorting, it can no longer be cancelled; the window then closes when
  // the search finishes.
  if (status == FolderSearchStatus::kSorting) cancel_button_->setEnabled(false);
  status_label_->setText(ToCaption(FolderSearchStatusText(status, search_.FoundCount())));
}

void OpenFolderWindow::StopSearch() {
  // The timer is stopped even when no search is running.
  status_timer_->stop();
  if (!searching_) return;
  searching_ = false;
  search_.Stop();
  // Paths found so far are dropped.
  Globals().open_file_queue.clear();
  SetControlsEnabled(true);
  cancel_button_->setEnabled(true);
}

// Goes through reject, so the cancel button, Escape and the close box all take the same path.
void OpenFolderWindow::OnOpenFolderCancelClicked() { reject(); }

bool OpenFolderWindow::OnOpenFolderWindowCloseRequested() {
  StopSearch();
  // It never refuses: any running search is stopped first.
  return true;
}

void OpenFolderWindow::reject() {
  if (OnOpenFolderWindowCloseRequested()) QDialog::reject();
}

void RunOpenFolderWindow(QWidget* centre_over) {
  // A local object: its destructor, which stops any search, runs when exec returns.
  OpenFolderWindow window(centre_over);
  // Must come before exec, which shows the window, so the lists are filled first.
  window.OnOpenFolderWindowCreated();
  window.exec();
}

}  // namespace vantorel
