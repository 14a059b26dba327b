#include "mapview/color_plugin.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/program_folder.h"
#include "platform/runtime_error.h"

namespace vantorel {

namespace {
// The "file not found" number of the runtime-error alert, for a plug-in that will not load.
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

std::uint32_t KTStoColor(std::int32_t wind_kt, const std::string& type) {
  const std::string path = ProgramPath("color.dll");
  std::string error;
  KTStoColorRoutine routine = BindColourPlugin(path, &error);
  if (!routine) {
    if (error == "KTStoColor") {
      RaiseRuntimeError(kErrorRoutineNotFound, "Can't find DLL entry point KTStoColor in " + path);
    }
    RaiseRuntimeError(kErrorPluginNotLoaded, "File not found: " + path + " (" + error + ")");
  }
  return routine(wind_kt, type.c_str()) & 0x00FFFFFFu;
}

}  // namespace vantorel
