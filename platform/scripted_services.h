#pragma once
// A Services implementation that never blocks: it records every call and answers from a
// script. Used by tests and by unattended runs (batch mode, the automatic cycle).
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services.h"

namespace vantorel {

class ScriptedServices : public Services {
 public:
  struct Call {
    // "message", "input", "open", "save", "folder", "colour", "beep", "document", "start", "alert",
    // "alert_off"
    std::string kind;
    std::string text;  // message text, prompt, title, path or URL
    std::string caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    std::vector<std::string> args;
  };

  // Scripted answers, taken in order; when a queue is empty the default answer is used:
  // messages answer the first button (Ok or Yes... ) unless default_message is set,
  // input and dialogs answer "cancelled".
  std::deque<MsgResult> message_answers;
  std::deque<std::optional<std::string>> input_answers;
  std::deque<std::vector<std::string>> open_answers;
  std::deque<std::optional<std::string>> save_answers;
  std::deque<std::optional<std::string>> folder_answers;
  std::deque<std::optional<std::uint32_t>> colour_answers;
  std::optional<MsgResult> default_message;
  bool document_result = true;
  bool start_result = true;

  // The clock: starts at these values and moves only by Advance() or by pauses.
  std::int64_t monotonic_ms = 0;
  std::int64_t wall_seconds = 1700000000;
  void Advance(std::int64_t ms);

  // Pauses are counted, not recorded one by one (a track has hundreds of fixes). The hook
  // runs at every pause, e.g. to ask for an exit in the middle of a drawing run.
  std::function<void(int milliseconds)> on_pause;
  std::size_t PauseCount() const;

  std::vector<Call> Calls() const;
  std::vector<Call> CallsOf(const std::string& kind) const;
  std::size_t CountOf(const std::string& kind) const;
  void ClearCalls();

  MsgResult MessageBox(const MessageRequest& request) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& initial) override;
  std::vector<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> FolderDialog(const std::string& title, const std::string& folder) override;
  std::optional<std::uint32_t> ColourDialog(std::uint32_t initial) override;
  void Beep() override;
  bool OpenDocument(const std::string& path_or_url) override;
  bool StartProgram(const std::string& executable, const std::vector<std::string>& args) override;
  void Alert() override;
  void StopAlert() override;
  void DrawingPause(int milliseconds) override;
  std::int64_t MonotonicMs() override;
  std::int64_t WallClockSeconds() override;

 private:
  void Record(Call call);
  void AdvanceLocked(std::int64_t ms);
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::size_t pauses_ = 0;
  std::int64_t wall_remainder_ms_ = 0;
};

// Installs a ScriptedServices for the lifetime of the object (tests).
class ScopedServices {
 public:
  explicit ScopedServices(Services* services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services* previous_;
};

}  // namespace vantorel
