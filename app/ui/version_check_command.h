#pragma once
// The main window's "&C.检查新版本" command: the check runs on a worker thread; the menu item's
// caption and state and the window title change on the user-interface thread only, and the
// result comes back to it through a queued call. Closing the window (or the program) cancels
// the transfer and joins the worker.
#include <QObject>
#include <QPointer>
#include <string>

#include "online/version_check.h"

class QAction;
class QMainWindow;

namespace vantorel {

class MainMenu;

class VersionCheckCommand : public QObject {
  Q_OBJECT
 public:
  // A child of `window`; `item` is the menu item it disables while it checks.
  VersionCheckCommand(QMainWindow& window, QAction& item);
  ~VersionCheckCommand() override;

  // OnMainMenuCheckNewVersion: disables the item, shows the checking texts, starts the worker.
  void OnMainMenuCheckNewVersion();
  // From the click until the user has answered the message.
  bool Checking() const { return checking_; }
  // Whether the worker thread is still fetching.
  bool Fetching() const { return worker_.Running(); }

 private:
  void OnUpdateInfo(const UpdateInfo& info);
  void StopWorker();

  QPointer<QMainWindow> window_;
  QPointer<QAction> item_;
  VersionCheckWorker worker_;
  bool checking_ = false;
  bool closing_ = false;
};

// Builds the command into `window` and connects it to "main.menu.help.check_new".
VersionCheckCommand* ConnectVersionCheck(QMainWindow& window, MainMenu& menu);

}  // namespace vantorel
