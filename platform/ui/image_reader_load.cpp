#include "platform/ui/image_reader_load.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <mutex>
#include <system_error>
#include <thread>

namespace vantorel {

namespace {

// Joined at the latest when the program's statics go.
struct Loader {
  std::mutex mutex;
  std::thread thread;
  bool begun = false;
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

// A 1 x 1 PNG: asking its format without a file name has every reader plugin loaded and asked,
// as the first icon read by the toolkit does.
void LoadReaders() {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
      0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D,
      0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  QByteArray bytes(reinterpret_cast<const char*>(kPng), static_cast<qsizetype>(sizeof kPng));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  (void)reader.format();
}

}  // namespace

void BeginImageReaderLoad() {
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.mutex);
  if (loader.begun) return;
  loader.begun = true;
  try {
    loader.thread = std::thread(LoadReaders);
  } catch (const std::system_error&) {
    // No thread to be had: the readers load where they are first used, as without this.
  }
}

void FinishImageReaderLoad() { TheLoader().Finish(); }

}  // namespace vantorel
