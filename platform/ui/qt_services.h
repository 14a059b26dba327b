/*
 * Turns each Services call into a Qt dialog, process start or clock read, and converts the result
 * to UTF-8 strings, optionals or 0x00BBGGRR colours. Dialogs are parented to owner_, except
 * message boxes, which prefer the active, visible, non-popup window.
 */
#pragma once
// The Qt implementation of the service seam: real message boxes, dialogs and the shell.
#include <QPointer>
#include <QWidget>

#include "platform/services.h"

namespace vantorel {

class QtServices : public Services {
 public:
  // Dialogs are owned by this window when it exists.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  MsgResult MessageBox(const MessageRequest& request) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& initial) override;
  std::vector<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> FolderDialog(const std::string& title, const std::string& folder) override;
  std::optional<std::uint32_t> ColourDialog(std::uint32_t initial) override;
  void Beep() override;
  bool OpenDocument(const std::string& path_or_url) override;
  // `done` runs later from the event loop: true only when xdg-open exits normally with code 0, and
  // false at once when xdg-open is not found.
  void OpenFileReporting(const std::string& path, std::function<void(bool opened)> done) override;
  bool StartProgram(const std::string& executable, const std::vector<std::string>& args) override;
  void Alert() override;
  void StopAlert() override;
  void DrawingPause(int milliseconds) override;
  std::int64_t MonotonicMs() override;
  std::int64_t WallClockSeconds() override;

 private:
  QWidget* MessageOwner() const;

  // Reads null once the widget is destroyed, and dialogs then open without a parent.
  QPointer<QWidget> owner_;
};

}  // namespace vantorel
