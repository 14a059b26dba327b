#include "online/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace vantorel {

namespace {

// The soname the development package links against.
constexpr const char* kCurlLibraryName = "libcurl.so.4";

struct Loaded {
  CurlLibrary library{};
  bool ok = false;
  std::string error;
};

template <typename Routine>
bool Bind(void* handle, const char* name, Routine& routine, std::string& error) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    error = std::string(kCurlLibraryName) + ": " + name + " not found";
    return false;
  }
  routine = reinterpret_cast<Routine>(address);
  return true;
}

Loaded Load() {
  Loaded loaded;
  // Never closed: transfers may run on worker threads until the program ends.
  void* handle = dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    loaded.error = why != nullptr ? why : std::string(kCurlLibraryName) + " could not be loaded";
    return loaded;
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
  if (loaded.ok && l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.ok = false;
    e = "curl_global_init failed";
  }
  return loaded;
}

const Loaded& TheLibrary() {
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const CurlLibrary* Curl() {
  const Loaded& loaded = TheLibrary();
  return loaded.ok ? &loaded.library : nullptr;
}

std::string CurlLoadError() { return TheLibrary().error; }

}  // namespace vantorel
