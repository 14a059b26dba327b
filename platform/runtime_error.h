#pragma once
// The one path for runtime errors (an index out of range, a routine that cannot be bound).
// The alert window installs its handler once the user-interface thread is up; until then
// the error goes to standard error and the program ends with exit code 255 (-1).
#include <string>

namespace vantorel {

// Runtime error numbers the program raises.
inline constexpr int kErrorIndexOutOfRange = 9;
inline constexpr int kErrorRoutineNotFound = 453;

using RuntimeErrorHandler = void (*)(int code, const std::string& text);

// Never returns: the handler shows the alert and ends or restarts the program. Should a
// handler return, the program still ends with 255.
[[noreturn]] void RaiseRuntimeError(int code, const std::string& text);

// Installs the handler (nullptr restores the plain one). Returns the previous handler.
RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler);

// The plain handler: prints "<code> - <text>" to standard error and exits 255 at once.
[[noreturn]] void PrintRuntimeErrorAndExit(int code, const std::string& text);

}  // namespace vantorel
