#pragma once
// Everything that would block or reach outside the process goes through this interface:
// message and input boxes, dialogs, beeps, shell opens, restarts, the per-fix drawing pause
// and the clock. The program installs the Qt implementation; tests and unattended runs
// install a non-blocking one (ScriptedServices).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
  std::string text;
  std::string caption;
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  // Index of the default button within `buttons` (0 first); e.g. 1 makes "No" the default of YesNo.
  int default_button = 0;
};

struct FileDialogRequest {
  std::string title;
  std::string folder;     // start folder
  std::string file_name;  // suggested name (save dialog)
  std::string filter;     // e.g. "Track files (*.dat *.txt)"
  bool multi_select = false;
};

class Services {
 public:
  virtual ~Services() = default;

  virtual MsgResult MessageBox(const MessageRequest& request) = 0;
  // nullopt when the user cancels.
  virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& initial) = 0;
  // Empty when cancelled.
  virtual std::vector<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> FolderDialog(const std::string& title, const std::string& folder) = 0;
  // Colours are 0x00BBGGRR.
  virtual std::optional<std::uint32_t> ColourDialog(std::uint32_t initial) = 0;
  virtual void Beep() = 0;
  // Opens a document or an http/https URL with the desktop's associated program.
  virtual bool OpenDocument(const std::string& path_or_url) = 0;
  // Opens a local file with the desktop's associated program without waiting for that program;
  // `done` runs on the user-interface thread once it is known whether some program took the
  // file (false: no opener, or the opener found nothing for it). Here: OpenDocument's result at once.
  virtual void OpenFileReporting(const std::string& path, std::function<void(bool opened)> done) {
    const bool opened = OpenDocument(path);
    if (done) done(opened);
  }
  // Starts the program's own executable detached with these arguments.
  virtual bool StartProgram(const std::string& executable, const std::vector<std::string>& args) = 0;
  // Draws attention to the main window (its task-bar entry flashes) until StopAlert or until it is activated.
  virtual void Alert() = 0;
  // Takes the attention signal of Alert back.
  virtual void StopAlert() {}
  // The pause between drawn fixes: keeps the window responsive. 0 ms just processes events.
  virtual void DrawingPause(int milliseconds) = 0;
  // Milliseconds of a monotonic clock, and the wall clock in seconds since 1970 (UTC).
  virtual std::int64_t MonotonicMs() = 0;
  virtual std::int64_t WallClockSeconds() = 0;
};

// The installed implementation; a ScriptedServices with default answers until one is set.
Services& Svc();
// Installs `services` (not owned); nullptr restores the built-in non-blocking one.
void SetServices(Services* services);

// Short form of a message box.
MsgResult ShowMessage(const std::string& text, const std::string& caption, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None, int default_button = 0);

}  // namespace vantorel
