#pragma once
// Runtime errors on the way to the user. Until the main window installs the alert, an error shows
// a plain box; afterwards OnRuntimeError shows the alert with Retry. Either way the error is
// reported at most once per run and the program then ends with exit code 255 (-1) without saving.
// An error raised on a worker thread is shown on the user-interface thread through a queued call;
// when that thread does not take it within the hand-over time the text goes to standard error.
#include <string>

namespace vantorel {

// Installs the handler of runtime errors with the plain box (program entry).
void InstallPlainRuntimeErrorHandler();

// The first thing the main window's creation does: from now on errors show the alert.
void InstallRuntimeErrorAlert();

// The alert handler: passes a copy of the text to ShowRuntimeErrorAlert and returns its result.
int OnRuntimeError(int code, const std::string& text);

// How long a worker waits for the user-interface thread to take its error (2000 ms).
void SetRuntimeErrorHandoverMs(int milliseconds);

}  // namespace vantorel
