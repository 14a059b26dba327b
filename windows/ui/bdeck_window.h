#pragma once
// BdeckWindow "b-deck (HTTP & FTP)": the DAT and FST sources, the list of remote best-track
// files, the storm id and extension, and four buttons (refresh, load b-deck, load forecast,
// download) whose transfers run on worker threads; while one runs its button is its cancel
// button. Workers touch no widget: each hands its result to the window through a queued
// call, and a cancel or the window's end stops the transfer through its cancel flag and
// joins the thread. A finished load closes the window; the command that opened it draws.
#include <QDialog>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace vantorel {

class WindowTexts;

class BdeckWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BdeckWindow(QWidget* parent = nullptr);
  // The destroying handler: cancels and joins every worker, then writes "EMCdata.txt" from
  // the list and [ZAV] "HTTP1"/"HTTP2" from the source boxes.
  ~BdeckWindow() override;

  // Creation in normal use: size and place over `centre_over`, the list from "EMCdata.txt",
  // the sources from the settings, the refresh choice, and a refresh when it asks for one.
  void OnBdeckWindowCreated(QWidget* centre_over);
  void ApplyBdeckWindowLanguage();

  // The four buttons: start the worker, or cancel it while it runs. The loads start only with
  // an id and their source filled in.
  void OnBdeckRefreshClicked();
  void OnBdeckLoadBdeckClicked();
  void OnBdeckLoadForecastClicked();
  void OnBdeckDownloadClicked();
  void OnBdeckListSelected();
  void OnBdeckListDoubleClicked();
  // Right button released on the download button: "DownloadList" at `global`.
  QMenu* OnBdeckDownloadRightUp(const QPoint& global);
  void OnBdeckDownloadMenuBdeck();
  void OnBdeckDownloadMenuForecast();
  void OnBdeckAutoRefreshChoiceChanged(int index);

  // The worker handles: non-zero while that worker runs.
  int ListingThread() const { return handles_[0]; }
  int BdeckLoadThread() const { return handles_[1]; }
  int ForecastLoadThread() const { return handles_[2]; }
  int RawDownloadThread() const { return handles_[3]; }
  // Worker threads not joined yet (cancelled ones wind down within a second).
  std::size_t LiveWorkers() const { return workers_.size(); }

  QLabel* DatSourceCaption() const { return dat_source_caption_; }
  QComboBox* DatSourceBox() const { return dat_source_box_; }
  QLabel* FstSourceCaption() const { return fst_source_caption_; }
  QComboBox* FstSourceBox() const { return fst_source_box_; }
  QGroupBox* ListingGroup() const { return listing_group_; }
  QComboBox* RefreshChoiceBox() const { return refresh_choice_box_; }
  QListWidget* RemoteList() const { return remote_list_; }
  QPushButton* RefreshButton() const { return refresh_button_; }
  QLineEdit* StormIdBox() const { return storm_id_box_; }
  QLineEdit* ExtensionBox() const { return extension_box_; }
  QPushButton* LoadBdeckButton() const { return load_bdeck_button_; }
  QPushButton* LoadForecastButton() const { return load_forecast_button_; }
  QPushButton* DownloadButton() const { return download_button_; }
  QMenuBar* MenuColoursBar() const { return menu_colours_bar_; }

  QMenu* DownloadList = nullptr;
  QAction* download_bdeck_item = nullptr;
  QAction* download_forecast_item = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Job { kListing = 0, kBdeckLoad = 1, kForecastLoad = 2, kRawDownload = 3 };
  struct Worker {
    int handle = 0;
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancel;
    bool cancelled = false;
  };
  // Work runs on the worker and returns what the user-interface thread does with its result.
  using Work = std::function<std::function<void()>(const std::atomic<bool>* cancel)>;

  QPushButton* ButtonOf(Job job) const;
  void StartWorker(Job job, Work work);
  void CancelWorker(Job job);
  void OnWorkerEnded(int handle, const std::function<void()>& finish);
  void JoinCancelledWorkers();
  // The button shows "cancel" and every other transfer control is disabled, or the reverse.
  void SetJobControls(Job job, bool running);
  void SetButtonCaption(Job job, bool running);
  void OnBdeckWindowDestroying();

  QLabel* dat_source_caption_ = nullptr;
  QComboBox* dat_source_box_ = nullptr;
  QLabel* fst_source_caption_ = nullptr;
  QComboBox* fst_source_box_ = nullptr;
  QGroupBox* listing_group_ = nullptr;
  QComboBox* refresh_choice_box_ = nullptr;  // when the list refreshes itself
  QListWidget* remote_list_ = nullptr;       // the remote best-track files
  QPushButton* refresh_button_ = nullptr;
  QLineEdit* storm_id_box_ = nullptr;
  QLineEdit* extension_box_ = nullptr;
  QPushButton* load_bdeck_button_ = nullptr;
  QPushButton* load_forecast_button_ = nullptr;
  QPushButton* download_button_ = nullptr;
  QMenuBar* menu_colours_bar_ = nullptr;  // carries the menu colours of the pop-up, its child

  std::array<int, 4> handles_{};
  int last_handle_ = 0;
  std::vector<Worker> workers_;
  std::unique_ptr<WindowTexts> texts_;
  bool destroyed_ = false;
};

// Opens the b-deck window modally over `parent` (for centring) and returns once it has
// closed and is gone.
void ExecBdeckWindow(QWidget* parent);

// The main-menu command: deletes the fixed files, runs the window with the minimap hidden
// and `item` disabled, then draws through `run_drawing` (a guarded drawing run).
void RunBdeckMenuCommand(QWidget* main_window, QAction* item,
                         std::function<void(const std::function<void()>& draw)> run_drawing);

}  // namespace vantorel
