#include "gdiplus/font_config_load.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace vantorel {

namespace {
std::mutex g_mutex;
std::thread g_loader;
}  // namespace

void BeginFontConfigLoad() {
  std::lock_guard lock(g_mutex);
  if (g_loader.joinable()) return;
  // A failed load is fontconfig's own to report again when Qt asks it.
  g_loader = std::thread([] { (void)FcInit(); });
}

void FinishFontConfigLoad() {
  std::lock_guard lock(g_mutex);
  if (g_loader.joinable()) g_loader.join();
}

}  // namespace vantorel
