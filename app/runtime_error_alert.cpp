/*
 * Builds the runtime-error texts and shows the Retry/Cancel box through the service seam,
 * restarting the program when Retry is chosen. A process-wide atomic flag lets only the first
 * error claim the report. A fixed-format box serves errors raised before the alert exists. The
 * fault notice is shown only when the last exit was not clean and the notice is not suppressed.
 */
#include "app/runtime_error_alert.h"

#include <atomic>
#include <cstdint>

#include "app/restart.h"
#include "build_info.h"
#include "platform/services.h"
#include "state/language.h"
#include "state/settings.h"

namespace vantorel {

namespace {
// Shared by every thread. Only exchange and the test reset touch it.
std::atomic<bool> g_error_claimed{false};
}

std::string RuntimeAlertText(int code, const std::string& text) {
  return TranslateFormat("exception.alert", "%d - %s", {static_cast<std::int64_t>(code), text});
}

std::string RuntimeAlertTitle() { return Translate("exception.alert.title", "Vantorel运行时出现问题"); }

int ShowRuntimeErrorAlert(int code, const std::string& text) {
  MessageRequest request;
  request.text = RuntimeAlertText(code, text);
  request.caption = RuntimeAlertTitle();
  request.buttons = MsgButtons::RetryCancel;
  request.icon = MsgIcon::Error;
  // The restart's result is ignored: 1 is returned either way.
  if (Svc().MessageBox(request) == MsgResult::Retry) RestartProgram();
  return 1;
}

void ShowPlainRuntimeErrorBox(int code, const std::string& text) {
  MessageRequest request;
  // Formatted by hand, without Translate, in the same "<code> - <text>" shape as the alert text.
  request.text = std::to_string(code) + " - " + text;
  request.caption = "Vantorel";
  request.buttons = MsgButtons::Ok;
  request.icon = MsgIcon::Error;
  Svc().MessageBox(request);
}

// exchange returns the old value, so only the first caller sees false and gets true. Two threads
// racing still get exactly one true.
bool ClaimRuntimeErrorReport() { return !g_error_claimed.exchange(true); }
void ResetRuntimeErrorClaimForTests() { g_error_claimed = false; }

std::string FaultNoticeText() {
  return std::string(
             "系统判断上一次可能未正常关闭此程序\r\n"
             "\r\n"
             "这可能是由于软件在处理数据时关闭或强制结束进程造成的，也可能是因为您同时打开多个Vantorel。\r\n"
             "部分设置未能保存，将恢复成上一次正常关闭时的配置。\r\n"
             "对您造成的不便深感抱歉。\r\n"
             "如果是在图形设备接口GDI+启动之后所产生的错误，请选择“界面 -> "
             "刷新界面”，前提是在模式设置中启动了自动备份功能。\r\n"
             "如果是启动多个Vantorel，请忽略。\r\n"
             "\r\n"
             "如有问题，请联系软件作者。\r\n"
             "E-mail：") +
         VANTOREL_CONTACT_ADDRESS;
}

bool ShouldShowFaultNotice() { return !LastExitWasClean() && !FaultNoticeSuppressed(); }

}  // namespace vantorel
