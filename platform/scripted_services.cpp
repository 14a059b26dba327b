/*
 * Routes every service call through Svc(), which returns the installed implementation or else a
 * function-local ScriptedServices built on first use. The scripted implementation records each
 * call under a lock, then pops the matching answer queue or falls back to a fixed default. Pauses
 * only advance its clock and count before the optional hook runs outside the lock. ScopedServices
 * installs an implementation and puts back the previous one when it goes out of scope.
 */
#include "platform/scripted_services.h"

#include <atomic>

namespace vantorel {

namespace {
std::atomic<Services*> g_services{nullptr};

Services& BuiltIn() {
  static ScriptedServices built_in;
  return built_in;
}

// Maps the default-button index onto the buttons in display order; an index beyond the last button
// yields the first, e.g. YesNo with 5 gives Yes.
MsgResult FirstButton(MsgButtons buttons, int default_button) {
  switch (buttons) {
    case MsgButtons::Ok:
      return MsgResult::Ok;
    case MsgButtons::OkCancel:
      return default_button == 1 ? MsgResult::Cancel : MsgResult::Ok;
    case MsgButtons::YesNo:
      return default_button == 1 ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::YesNoCancel:
      return default_button == 2 ? MsgResult::Cancel : default_button == 1 ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::RetryCancel:
      return default_button == 1 ? MsgResult::Cancel : MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore:
      return default_button == 2 ? MsgResult::Ignore : default_button == 1 ? MsgResult::Retry : MsgResult::Abort;
  }
  // Reached only for a value outside the enumeration.
  return MsgResult::Ok;
}

template <typename T>
T TakeOr(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}
}  // namespace

Services& Svc() {
  Services* s = g_services.load();
  return s ? *s : BuiltIn();
}

void SetServices(Services* services) { g_services.store(services); }

MsgResult ShowMessage(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon,
                      int default_button) {
  return Svc().MessageBox(MessageRequest{text, caption, buttons, icon, default_button});
}

// Nested scopes must end in reverse order, since each destructor puts back exactly the pointer it
// found here.
ScopedServices::ScopedServices(Services* services) : previous_(g_services.load()) { SetServices(services); }
ScopedServices::~ScopedServices() { SetServices(previous_); }

void ScriptedServices::Record(Call call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<ScriptedServices::Call> ScriptedServices::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<ScriptedServices::Call> ScriptedServices::CallsOf(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

std::size_t ScriptedServices::CountOf(const std::string& kind) const { return CallsOf(kind).size(); }

void ScriptedServices::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  // Clearing also resets the pause count, but not the clocks or the answer queues.
  pauses_ = 0;
}

void ScriptedServices::Advance(std::int64_t ms) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(ms);
}

void ScriptedServices::AdvanceLocked(std::int64_t ms) {
  // Both clocks move together; the wall clock keeps the milliseconds it has not shown yet,
  // so two half-second steps make one second.
  monotonic_ms += ms;
  wall_remainder_ms_ += ms;
  // Example: steps of 700 ms and then 800 ms bring the remainder to 1500, which adds one second
  // and keeps 500.
  wall_seconds += wall_remainder_ms_ / 1000;
  wall_remainder_ms_ %= 1000;
}

MsgResult ScriptedServices::MessageBox(const MessageRequest& request) {
  // Record takes the lock itself, so it must run before this method locks; reading the queue is a
  // separate hold of the mutex.
  Record({"message", request.text, request.caption, request.buttons, request.icon, {}});
  std::lock_guard lock(mutex_);
  // A scripted answer comes before default_message, which comes before the button default.
  if (!message_answers.empty()) return TakeOr(message_answers, MsgResult::Ok);
  if (default_message) return *default_message;
  return FirstButton(request.buttons, request.default_button);
}

std::optional<std::string> ScriptedServices::InputBox(const std::string& prompt, const std::string& title,
                                                      const std::string& initial) {
  Record({"input", prompt, title, MsgButtons::Ok, MsgIcon::None, {initial}});
  std::lock_guard lock(mutex_);
  return TakeOr(input_answers, std::optional<std::string>{});
}

std::vector<std::string> ScriptedServices::OpenFileDialog(const FileDialogRequest& request) {
  Record({"open", request.title, request.folder, MsgButtons::Ok, MsgIcon::None, {request.filter}});
  std::lock_guard lock(mutex_);
  return TakeOr(open_answers, std::vector<std::string>{});
}

std::optional<std::string> ScriptedServices::SaveFileDialog(const FileDialogRequest& request) {
  Record({"save", request.title, request.folder, MsgButtons::Ok, MsgIcon::None, {request.file_name, request.filter}});
  std::lock_guard lock(mutex_);
  return TakeOr(save_answers, std::optional<std::string>{});
}

std::optional<std::string> ScriptedServices::FolderDialog(const std::string& title, const std::string& folder) {
  Record({"folder", title, folder, MsgButtons::Ok, MsgIcon::None, {}});
  std::lock_guard lock(mutex_);
  return TakeOr(folder_answers, std::optional<std::string>{});
}

std::optional<std::uint32_t> ScriptedServices::ColourDialog(std::uint32_t initial) {
  // The colour is recorded as its decimal text, for example 255 as "255".
  Record({"colour", std::to_string(initial), {}, MsgButtons::Ok, MsgIcon::None, {}});
  std::lock_guard lock(mutex_);
  return TakeOr(colour_answers, std::optional<std::uint32_t>{});
}

void ScriptedServices::Beep() { Record({"beep", {}, {}, MsgButtons::Ok, MsgIcon::None, {}}); }

bool ScriptedServices::OpenDocument(const std::string& path_or_url) {
  Record({"document", path_or_url, {}, MsgButtons::Ok, MsgIcon::None, {}});
  return document_result;
}

bool ScriptedServices::StartProgram(const std::string& executable, const std::vector<std::string>& args) {
  Record({"start", executable, {}, MsgButtons::Ok, MsgIcon::None, args});
  return start_result;
}

void ScriptedServices::Alert() { Record({"alert", {}, {}, MsgButtons::Ok, MsgIcon::None, {}}); }
void ScriptedServices::StopAlert() { Record({"alert_off", {}, {}, MsgButtons::Ok, MsgIcon::None, {}}); }

void ScriptedServices::DrawingPause(int milliseconds) {
  {
    std::lock_guard lock(mutex_);
    // A pause moves the clock by its length, so timing code sees time pass without any real
    // waiting.
    AdvanceLocked(milliseconds);
    ++pauses_;
  }
  // The hook runs after the lock is released, so it may call back into this object, such as
  // Calls() or Advance(), without deadlocking.
  if (on_pause) on_pause(milliseconds);
}

std::size_t ScriptedServices::PauseCount() const {
  std::lock_guard lock(mutex_);
  return pauses_;
}

std::int64_t ScriptedServices::MonotonicMs() {
  std::lock_guard lock(mutex_);
  return monotonic_ms;
}

std::int64_t ScriptedServices::WallClockSeconds() {
  std::lock_guard lock(mutex_);
  return wall_seconds;
}

}  // namespace vantorel
