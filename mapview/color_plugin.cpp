#include "mapview/color_plugin.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/runtime_error.h"

namespace vantorel {

namespace {
// The runtime-error alert's number for a plug-in that will not load, missing or refused.
constexpr int kErrorPluginNotLoaded = 48;

std::mutex g_mutex;
// Bound routines by plug-in path; tests point the program folder elsewhere, so one per path.
std::map<std::string, KTStoColorRoutine>& Bound() {
  static std::map<std::string, KTStoColorRoutine> bound;
  return bound;
}
}  // namespace

KTStoColorRoutine BindColourPlugin(const std::string& path, std::string* error) {
  std::lock_guard lock(g_mutex);
  auto it = Bound().find(path);
  if (it != Bound().end()) return it->second;
  // A relative path would make dlopen search the library path; only an absolute one is used.
  if (path.empty() || path[0] != '/') {
    if (error) *error = "not an absolute path: " + path;
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = dlerror();
    return nullptr;
  }
  auto routine = reinterpret_cast<KTStoColorRoutine>(dlsym(handle, "KTStoColor"));
  if (!routine) {
    if (error) *error = "KTStoColor";
    dlclose(handle);
    return nullptr;
  }
  Bound()[path] = routine;
  return routine;
}

std::string ColourPluginNotLoadedText(const std::string& path, const std::string& reason) {
  // A file the loader refuses, a folder or a dangling link stands there: telling the user it is
  // not found would send them looking for a file they can see.
  const char* what = KindOfPath(path) == PathKind::kMissing ? "File not found: " : "File cannot be loaded: ";
  return what + path + " (" + reason + ")";
}

std::uint32_t KTStoColor(std::int32_t wind_kt, const std::string& type) {
  const std::string path = ProgramPath(kColourPluginFile);
  std::string error;
  KTStoColorRoutine routine = BindColourPlugin(path, &error);
  if (!routine) {
    if (error == "KTStoColor") {
      RaiseRuntimeError(kErrorRoutineNotFound, "Can't find DLL entry point KTStoColor in " + path);
    }
    RaiseRuntimeError(kErrorPluginNotLoaded, ColourPluginNotLoadedText(path, error));
  }
  return routine(wind_kt, type.c_str()) & 0x00FFFFFFu;
}

}  // namespace vantorel
