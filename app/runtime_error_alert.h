#pragma once
// The runtime-error alert without its threading: the texts, the box through the service seam,
// the restart on Retry, and the claim that lets only the first error of a run be reported.
#include <string>

namespace vantorel {

// "exception.alert" ("%d - %s") filled with the number and the text.
std::string RuntimeAlertText(int code, const std::string& text);
// "exception.alert.title".
std::string RuntimeAlertTitle();

// Retry/Cancel box with the stop icon and no owner; Retry starts the program again (a failed start
// is not reported). Always 1: the error has been reported.
int ShowRuntimeErrorAlert(int code, const std::string& text);

// The plain box of an error raised before the main window installed the alert: "<code> - <text>".
void ShowPlainRuntimeErrorBox(int code, const std::string& text);

// True for the first caller in this run only; every later error is not reported again.
bool ClaimRuntimeErrorReport();
void ResetRuntimeErrorClaimForTests();

// ---- Fault notice after an unclean end ----------------------------------------------------

// The notice text, lines separated by CR LF, ending with the maker's contact address.
std::string FaultNoticeText();

// "NormalExit" says the last run did not end cleanly and the user has not switched the notice off.
// Read it before the new run marks itself started.
bool ShouldShowFaultNotice();

}  // namespace vantorel
