#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the program through its
// normal close, as the exit command does: the settings are saved and the private temporary
// folder is removed. The signal handler only writes a byte to a pipe (async-signal-safe); the
// user-interface thread reads it and asks for the exit there. During a drawing run the exit
// becomes pending and goes ahead once the run has unwound.
class QObject;

namespace vantorel {

// Installs the handlers and the pipe's reader under `parent` (the application object).
// False when the pipe could not be made; the signals then keep their default action.
bool InstallTerminationSignals(QObject* parent);

// What the user-interface thread does for a termination signal: modal windows and boxes end
// as if cancelled first (their callers unwind), then the exit command runs; before the main
// window exists, the event loop simply ends.
void EndProgramOnTerminationSignal();

}  // namespace vantorel
