#pragma once
// libcurl, loaded with its two dozen libraries (TLS, Kerberos, LDAP, SSH...) only when the
// first transfer needs it: linked into the program, they cost every start some 10 ms before
// main() though most sessions fetch nothing.
#include <curl/curl.h>

#include <optional>
#include <string>

namespace vantorel {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL* handle);
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* handle);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* handle);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd* extra, unsigned int extra_count, int timeout_ms, int* ready);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
  CURLMcode (*multi_cleanup)(CURLM* multi);
};

// The library, loaded and initialised (curl_global_init) on the first call from any thread;
// null when it or one of its routines could not be found, for the life of the process.
const CurlLibrary* Curl();

// Why Curl() is null ("" while it is not, and before the first load).
std::string CurlLoadError();

// The reason of a failed load, given once: later calls, calls before the first load and
// calls after a load that worked give nullopt. Never loads the library itself.
std::optional<std::string> TakeCurlLoadFailure();

// Test seam: the next Curl() loads `soname` in place of libcurl.so.4 ("" restores it), as
// a first load of the run, whose failure can be taken again. Call it only while no transfer
// runs; the routines of earlier loads stay loaded.
void SetCurlLibraryNameForTests(const std::string& soname);

}  // namespace vantorel
