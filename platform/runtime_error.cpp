#include "platform/runtime_error.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"

namespace vantorel {

namespace {
std::atomic<RuntimeErrorHandler> g_handler{nullptr};
}

void PrintRuntimeErrorAndExit(int code, const std::string& text) {
  std::fprintf(stderr, "%d - %s\n", code, text.c_str());
  std::fflush(stderr);
  // Nothing is saved, but the private temporary folder does not outlive the program.
  RemovePrivateTempFolder();
  std::_Exit(255);
}

RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler) { return g_handler.exchange(handler); }

void RaiseRuntimeError(int code, const std::string& text) {
  if (RuntimeErrorHandler handler = g_handler.load()) handler(code, text);
  PrintRuntimeErrorAndExit(code, text);
}

}  // namespace vantorel
