#include "online/curl_library.h"

#include <dlfcn.h>

#include <deque>
#include <mutex>

namespace vantorel {

namespace {

// The soname the development package links against.
constexpr const char* kCurlLibraryName = "libcurl.so.4";

struct Loaded {
  CurlLibrary library{};
  bool ok = false;
  std::string error;
  bool failure_taken = false;
};

std::mutex g_mutex;
std::string g_name = kCurlLibraryName;
// Every load made, never freed: a transfer on a worker may still be using the routines of a
// load that a test has since replaced. Guarded by g_mutex, like g_name and g_current.
std::deque<Loaded> g_loads;
Loaded* g_current = nullptr;  // null until the first Curl()

template <typename Routine>
bool Bind(void* handle, const char* name, Routine& routine, std::string& error) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    error = std::string(name) + " not found";
    return false;
  }
  routine = reinterpret_cast<Routine>(address);
  return true;
}

void Load(const std::string& name, Loaded& loaded) {
  // Never closed: transfers may run on worker threads until the program ends.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    loaded.error = why != nullptr ? why : name + " could not be loaded";
    return;
  }
  CurlLibrary& l = loaded.library;
  std::string& e = loaded.error;
  loaded.ok = Bind(handle, "curl_global_init", l.global_init, e) && Bind(handle, "curl_easy_init", l.easy_init, e) &&
              Bind(handle, "curl_easy_cleanup", l.easy_cleanup, e) &&
              Bind(handle, "curl_easy_setopt", l.easy_setopt, e) &&
              Bind(handle, "curl_easy_getinfo", l.easy_getinfo, e) &&
              Bind(handle, "curl_easy_strerror", l.easy_strerror, e) &&
              Bind(handle, "curl_slist_append", l.slist_append, e) &&
              Bind(handle, "curl_slist_free_all", l.slist_free_all, e) &&
              Bind(handle, "curl_multi_init", l.multi_init, e) &&
              Bind(handle, "curl_multi_add_handle", l.multi_add_handle, e) &&
              Bind(handle, "curl_multi_remove_handle", l.multi_remove_handle, e) &&
              Bind(handle, "curl_multi_perform", l.multi_perform, e) &&
              Bind(handle, "curl_multi_poll", l.multi_poll, e) &&
              Bind(handle, "curl_multi_info_read", l.multi_info_read, e) &&
              Bind(handle, "curl_multi_cleanup", l.multi_cleanup, e);
  if (!loaded.ok) {
    e = name + ": " + e;
  } else if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.ok = false;
    e = "curl_global_init failed";
  }
}

// The load of this run, made on the first call. Threads that come meanwhile wait for it.
Loaded& TheLibrary() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_current == nullptr) {
    Loaded& loaded = g_loads.emplace_back();
    Load(g_name, loaded);
    g_current = &loaded;
  }
  return *g_current;
}

}  // namespace

const CurlLibrary* Curl() {
  const Loaded& loaded = TheLibrary();
  return loaded.ok ? &loaded.library : nullptr;
}

std::string CurlLoadError() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_current != nullptr ? g_current->error : std::string();
}

std::optional<std::string> TakeCurlLoadFailure() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_current == nullptr || g_current->ok || g_current->failure_taken) return std::nullopt;
  g_current->failure_taken = true;
  return g_current->error;
}

void SetCurlLibraryNameForTests(const std::string& soname) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_name = soname.empty() ? kCurlLibraryName : soname;
  g_current = nullptr;
}

}  // namespace vantorel
