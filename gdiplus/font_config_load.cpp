#include "gdiplus/font_config_load.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace vantorel {

namespace {

// Joined at the latest when the program's statics go.
struct Loader {
  std::mutex mutex;
  std::thread thread;
  ~Loader() { Finish(); }
  void Finish() {
    std::lock_guard lock(mutex);
    if (thread.joinable()) thread.join();
  }
};

Loader& TheLoader() {
  static Loader loader;
  return loader;
}

}  // namespace

void BeginFontConfigLoad() {
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.mutex);
  if (loader.thread.joinable()) return;
  try {
    // A failed load is fontconfig's own to report again when Qt asks it.
    loader.thread = std::thread([] { (void)FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: fontconfig loads at its first use, as without this.
  }
}

void FinishFontConfigLoad() { TheLoader().Finish(); }

}  // namespace vantorel
