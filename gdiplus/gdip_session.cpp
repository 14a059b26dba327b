#include "gdiplus/gdip_session.h"

#include <dlfcn.h>

#include <map>

#include "gdiplus/gdip_flat_api.h"
#include "gdiplus/gdip_object.h"
#include "platform/ahead_work.h"
#include "platform/runtime_error.h"

namespace vantorel {

int GdipStatus = 0;
std::uintptr_t GdiplusToken = 0;

namespace {

bool g_stopped = false;

// Loaded libraries by file name; null for one that failed to load (not retried).
std::map<std::string, void*>& LoadedLibraries() {
  static auto* libraries = new std::map<std::string, void*>();  // still needed while globals are destroyed
  return *libraries;
}

// The name alone uses the system search (ld.so.cache, /usr/lib); never unloaded.
void* OpenLibrary(const std::string& library) {
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle && library == kGdiplusLibrary) handle = dlopen("/usr/lib/libgdiplus.so.0", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// The load begun ahead; waited for before the library is first used, and at the end.
AheadWork& GdiplusAheadLoad() {
  static AheadWork load;
  return load;
}

void* LoadLibrary(const std::string& library) {
  auto& libraries = LoadedLibraries();
  auto found = libraries.find(library);
  if (found != libraries.end()) return found->second;
  if (library == kGdiplusLibrary) GdiplusAheadLoad().Finish();
  void* handle = OpenLibrary(library);
  libraries[library] = handle;
  return handle;
}

}  // namespace

void BeginGdiplusLibraryLoad() {
  if (LoadedLibraries().count(kGdiplusLibrary) != 0) return;
  // The handle is only a reference more to a library that is never unloaded.
  GdiplusAheadLoad().Begin([] { OpenLibrary(kGdiplusLibrary); });
}

std::string RoutineNotFoundMessage(const std::string& library, const std::string& routine) {
  if (library.empty()) return "无法找到指定DLL库文件中的输出命令“" + routine + "”";
  return "无法找到指定DLL库文件“" + library + "”中的输出命令“" + routine + "”";
}

void* TryBindLibraryRoutine(const std::string& library, const std::string& routine) {
  if (library.empty() || routine.empty() || routine[0] == '#') return nullptr;  // no ordinals in shared objects
  void* handle = LoadLibrary(library);
  if (!handle) return nullptr;
  return dlsym(handle, routine.c_str());
}

void* BindLibraryRoutine(const std::string& library, const std::string& routine) {
  void* address = TryBindLibraryRoutine(library, routine);
  if (!address) RaiseRuntimeError(kErrorRoutineNotFound, RoutineNotFoundMessage(library, routine));
  return address;
}

namespace flat {
void* BindOrRaise(const char* routine) { return BindLibraryRoutine(kGdiplusLibrary, routine); }
void* TryBind(const char* routine) { return TryBindLibraryRoutine(kGdiplusLibrary, routine); }
}  // namespace flat

std::uintptr_t GdipSessionStartup(int version) {
  flat::StartupInput input;
  input.version = static_cast<uint32_t>(version);
  std::uintptr_t token = 0;
  flat::GdiplusStartup(&token, &input, nullptr);  // a failed start shows later as failing calls
  GdiplusToken = token;
  g_stopped = false;
  return token;
}

static void ShutdownToken(std::uintptr_t token) {
  if (token == 0) return;
  ReleaseAllDrawingObjects();
  // libgdiplus ends its session with FcFini, which aborts the process (a fontconfig assertion)
  // whenever cairo still caches a font face from text drawn earlier, as after every map with
  // labels. Its shutdown only frees caches of a process that is about to end, so the session
  // is stopped on our side: every drawing object released, later releases only forget.
  g_stopped = true;
}

void GdipSessionShutdown() {
  std::uintptr_t token = GdiplusToken;
  GdiplusToken = 0;
  ShutdownToken(token);
}

void GdipSessionShutdown(std::uintptr_t token) { ShutdownToken(token); }

bool GdipSessionStopped() { return g_stopped; }

std::string GdipStatusTextOf(int status) {
  static const char* const kTexts[] = {
      "",           "通用错误",     "无效的参数",      "内存溢出",         "对象繁忙",       "缓冲区不足",
      "未实现",     "Win32错误",    "错误状态",        "失败",             "未找到文件",     "值溢出",
      "访问被拒绝", "未知图像格式", "未找到字体族",    "未找到字体风格",   "不是TrueType字体",
      "不支持Gdiplus版本",          "Gdiplus未装载",   "资源未找到",       "资源不支持",     "未找到配置文件"};
  if (status < 0 || status >= static_cast<int>(std::size(kTexts))) return "未知错误";
  return kTexts[status];
}

std::string GdipStatusText() { return GdipStatusTextOf(GdipStatus); }

}  // namespace vantorel
