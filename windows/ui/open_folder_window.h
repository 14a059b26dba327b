#pragma once
// OpenFolderWindow: picks a folder and opens every b-deck in it and all its sub-folders. The
// search runs on a worker thread; the window polls its count every 200 ms and can stop it. The
// found paths, sorted, are left in open_file_queue for the drawing run its opener starts.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "windows/folder_search.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTimer;
class QTreeView;

namespace vantorel {

class WindowTexts;

class OpenFolderWindow : public QDialog {
  Q_OBJECT
 public:
  // `centre_over`: the window it is centred over (the main window).
  explicit OpenFolderWindow(QWidget* centre_over);
  ~OpenFolderWindow() override;  // a running search is stopped first

  void OnOpenFolderWindowCreated();
  void ApplyOpenFolderWindowLanguage();
  void OnOpenFolderQuickPlaceSelected(int index);
  void OnOpenFolderDriveChanged(int index);
  void OnOpenFolderDirectoryChanged();
  void OnOpenFolderOpenClicked();
  void OnOpenFolderCancelClicked();
  // Stops a running search (its paths are dropped); the window may then close.
  bool OnOpenFolderWindowCloseRequested();
  void OnOpenFolderTimerTick();
  void ListFolderTrackFiles();

  // The folder tree's folder, and choosing one as the user would.
  const std::string& Folder() const { return folder_; }
  void ChooseFolder(const std::string& folder);

  // The quick places' folders, item by item (item 0, the caption, has none).
  const std::vector<std::string>& QuickPlaceFolders() const { return quick_places_; }
  bool Searching() const { return searching_; }
  const FolderSearch& Search() const { return search_; }

  QComboBox* DriveList() const { return drive_list_; }
  QTreeView* FolderTree() const { return folder_tree_; }
  QListWidget* Preview() const { return preview_list_; }
  QComboBox* QuickPlaces() const { return quick_place_list_; }
  QLabel* StatusLabel() const { return status_label_; }
  QPushButton* OpenButton() const { return open_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }
  QTimer* Timer() const { return status_timer_; }

 public slots:
  void reject() override;  // the close box, Escape and the cancel button

 private:
  void SetFolder(const std::string& folder);
  void SetDriveFor(const std::string& folder);
  void KeepChosenFolderInView();
  void SetControlsEnabled(bool enabled);
  void StopSearch();
  void OnSearchFinished();

  QWidget* centre_over_;
  std::vector<std::string> drives_;
  std::vector<std::string> mount_points_;
  std::vector<std::string> quick_places_;
  std::string folder_;
  QComboBox* drive_list_ = nullptr;
  QTreeView* folder_tree_ = nullptr;
  QFileSystemModel* folder_model_ = nullptr;
  QListWidget* preview_list_ = nullptr;
  QComboBox* quick_place_list_ = nullptr;
  QLabel* hint_label_ = nullptr;
  QLabel* status_label_ = nullptr;
  QPushButton* open_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QTimer* status_timer_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
  FolderSearch search_;
  bool searching_ = false;
  bool setting_folder_ = false;
  bool follow_chosen_ = false;  // the tree keeps the chosen folder in view until the user scrolls
};

// Opens the window modally over `centre_over`; returns when it is closed, with the found paths
// (or none) in open_file_queue.
void RunOpenFolderWindow(QWidget* centre_over);

}  // namespace vantorel
