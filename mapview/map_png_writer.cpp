#include "mapview/map_png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/cpu_cores.h"
#include "platform/file_io.h"
#include "platform/png_bands.h"

namespace vantorel {

struct MapPngSave {
  explicit MapPngSave(MapPngRequest r) : request(std::move(r)) {}
  MapPngRequest request;
  MapPngOutcome outcome = MapPngOutcome::kPending;  // under the writer's lock
  std::atomic<bool> cancel{false};
  bool own_copy = false;       // the pixels are the save's own copy
  bool stop_for_copy = false;  // cancelled to go on from a copy, not dropped
};

namespace {

// More threads than this add little: the encoding is then held up by memory, not the cores.
constexpr int kMaxEncodeThreads = 8;

int EncodeThreads() { return std::clamp(UsableCores(), 1, kMaxEncodeThreads); }

// `from` copied over `to` atomically; false leaves `to` as it was.
bool CopyFileAtomic(const std::string& from, const std::string& to) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = WriteFileAtomicStreamed(to, [fd](const ByteWriter& write) {
    char buffer[1 << 16];
    while (true) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (!write(std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
    }
  });
  ::close(fd);
  return ok;
}

MapPngOutcome Run(MapPngSave& save) {
  const MapPngRequest& r = save.request;
  if (!r.pixels || r.path.empty()) return MapPngOutcome::kEncodeFailed;
  const PngPixels pixels{r.pixels->Data(), r.pixels->Stride(), r.pixels->Width(), r.pixels->Height()};
  const PngBandOptions options{EncodeThreads(), &save.cancel, 0};
  const std::string& first = r.first_path.empty() ? r.path : r.first_path;
  switch (WritePngFileInBands(first, pixels, PngLayout::kRgb24, r.compression_level, options)) {
    case PngWriteResult::kOk:
      break;
    case PngWriteResult::kEncodeFailed:
      return MapPngOutcome::kEncodeFailed;
    case PngWriteResult::kWriteFailed:
      return MapPngOutcome::kWriteFailed;
  }
  if (r.first_path.empty()) return MapPngOutcome::kWritten;
  // The file itself is the copy, as the drawers' saves copy the temporary file over the cache.
  if (!MayReplaceFile(r.path) || !CopyFileAtomic(r.first_path, r.path)) return MapPngOutcome::kWriteFailed;
  return MapPngOutcome::kWritten;
}

bool Failed(MapPngOutcome outcome) {
  return outcome == MapPngOutcome::kEncodeFailed || outcome == MapPngOutcome::kWriteFailed;
}

}  // namespace

struct MapPngWriter::State {
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool on_worker = false;
  bool stopping = false;
  std::thread worker;
  std::deque<MapPngTicket> queue;
  MapPngTicket running;
  std::vector<MapPngOutcome> failures;
  std::function<void()> notify;
  std::shared_ptr<MapPixels> spare;  // a copy's memory, for the next copy while saves wait
  std::size_t copy_limit = kMapPngCopyLimitBytes;
  bool later_save_coming = false;
  std::function<void(MapPngPause)> pause;  // a test's hold on the worker

  bool Idle() const { return queue.empty() && !running; }

  // A copy of `pixels` for a save to go on from; null when no memory could be had.
  std::shared_ptr<MapPixels> CopyOf(const MapPixels& pixels) {
    std::shared_ptr<MapPixels> copy;
    if (spare && spare->SameSize(pixels.Width(), pixels.Height())) copy = std::move(spare);
    spare.reset();
    if (!copy) copy = MapPixels::Make(pixels.Width(), pixels.Height());
    if (copy) std::memcpy(copy->Data(), pixels.Data(), pixels.Bytes());
    return copy;
  }

  void Finish(const MapPngTicket& save, MapPngOutcome outcome) {
    save->outcome = outcome;
    if (save->own_copy && save->request.pixels.use_count() == 1) {
      // Its memory serves the next copy; only the pixels' owner (this save) lets go of it.
      spare = std::const_pointer_cast<MapPixels>(save->request.pixels);
    }
    save->request.pixels.reset();
  }

  // Calls a test's pause hook on the worker, without the lock.
  void PauseWorker(std::unique_lock<std::mutex>& lock, MapPngPause where) {
    if (!pause) return;
    const std::function<void(MapPngPause)> call = pause;
    lock.unlock();
    call(where);
    lock.lock();
  }

  // Calls a test's pause hook before the caller waits for the worker (the lock held).
  void PauseCaller() const {
    if (pause) pause(MapPngPause::kCallerWaits);
  }

  void Loop() {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return stopping || !queue.empty(); });
      if (queue.empty()) return;  // stopping, and nothing left
      PauseWorker(lock, MapPngPause::kBeforeNextSave);
      if (queue.empty()) continue;  // dropped meanwhile
      MapPngTicket save = queue.front();
      queue.pop_front();
      running = save;
      PauseWorker(lock, MapPngPause::kSaveUnderWay);
      lock.unlock();
      const MapPngOutcome outcome = Run(*save);
      lock.lock();
      running.reset();
      bool tell = false;
      if (outcome == MapPngOutcome::kWritten) {
        Finish(save, outcome);  // done before the stop could take effect
      } else if (save->cancel.load() && save->stop_for_copy) {
        // The caller is changing the pixels; it sets the save going again from its own copy.
      } else if (save->cancel.load()) {
        Finish(save, MapPngOutcome::kDropped);
      } else {
        Finish(save, outcome);
        if (Failed(outcome) && save->request.report_failure) {
          failures.push_back(outcome);
          tell = static_cast<bool>(notify);
        }
      }
      if (Idle()) spare.reset();  // nothing waits: no copy's memory is kept
      changed.notify_all();
      if (tell) {
        const std::function<void()> call = notify;
        lock.unlock();
        call();
        lock.lock();
      }
    }
  }
};

MapPngWriter::MapPngWriter() : state_(std::make_unique<State>()) {}

MapPngWriter::~MapPngWriter() { Stop(); }

void MapPngWriter::SetOnWorker(bool on_worker) {
  if (!on_worker) Stop();
  std::lock_guard lock(state_->mutex);
  state_->on_worker = on_worker;
}

bool MapPngWriter::OnWorker() const {
  std::lock_guard lock(state_->mutex);
  return state_->on_worker;
}

void MapPngWriter::SetFailureNotifier(std::function<void()> notify) {
  std::lock_guard lock(state_->mutex);
  state_->notify = std::move(notify);
}

void MapPngWriter::SetCopyLimit(std::size_t bytes) {
  std::lock_guard lock(state_->mutex);
  state_->copy_limit = bytes;
}

void MapPngWriter::SetLaterSaveComing(bool coming) {
  std::lock_guard lock(state_->mutex);
  state_->later_save_coming = coming;
}

bool MapPngWriter::LaterSaveComing() const {
  std::lock_guard lock(state_->mutex);
  return state_->later_save_coming;
}

MapPngTicket MapPngWriter::Save(MapPngRequest request) {
  auto save = std::make_shared<MapPngSave>(std::move(request));
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  if (!s.on_worker) {
    lock.unlock();
    const MapPngOutcome outcome = Run(*save);
    lock.lock();
    s.Finish(save, outcome);
    return save;
  }
  // What is still waiting to write this file is out of date now.
  for (auto it = s.queue.begin(); it != s.queue.end();) {
    if ((*it)->request.path == save->request.path) {
      s.Finish(*it, MapPngOutcome::kDropped);
      it = s.queue.erase(it);
    } else {
      ++it;
    }
  }
  if (s.running && s.running->request.path == save->request.path) {
    s.running->stop_for_copy = false;
    s.running->cancel = true;
  }
  s.queue.push_back(save);
  if (!s.worker.joinable()) {
    static std::once_flag at_exit;
    std::call_once(at_exit, [] {
      // The program's end waits for the saves; so does the removal of the private temporary
      // folder, which the drawers' temporary PNG lives in.
      WaitBeforeTempFolderRemoval([] { MapPngCache().WaitAll(); });
      PrivateTempFolder();  // registered before the handler below, so removed after it has run
      std::atexit([] { MapPngCache().Stop(); });
    });
    s.stopping = false;
    try {
      s.worker = std::thread([&s] { s.Loop(); });
    } catch (const std::system_error&) {
      // No thread to be had: this save runs here, as off the worker.
      s.queue.pop_back();
      lock.unlock();
      const MapPngOutcome outcome = Run(*save);
      lock.lock();
      s.Finish(save, outcome);
      if (Failed(outcome) && save->request.report_failure) s.failures.push_back(outcome);
      return save;
    }
  }
  s.changed.notify_all();
  return save;
}

void MapPngWriter::BeforePixelsChange(const MapPixels* pixels) {
  if (pixels == nullptr) return;
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  if (!s.on_worker) return;
  if (s.later_save_coming) {
    // Out of date before it is written: the later save takes its place.
    for (auto it = s.queue.begin(); it != s.queue.end();) {
      if ((*it)->request.pixels.get() == pixels) {
        s.Finish(*it, MapPngOutcome::kDropped);
        it = s.queue.erase(it);
      } else {
        ++it;
      }
    }
    if (s.running && s.running->request.pixels.get() == pixels) {
      const MapPngTicket save = s.running;
      save->stop_for_copy = false;
      save->cancel = true;
      s.PauseCaller();
      s.changed.wait(lock, [&] { return s.running != save; });  // it stops at its next band
    }
    s.changed.notify_all();
    return;
  }
  const bool small = pixels->Bytes() <= s.copy_limit;
  while (true) {
    bool wait = false;
    for (const MapPngTicket& save : s.queue) {
      if (save->request.pixels.get() != pixels) continue;
      std::shared_ptr<MapPixels> copy = small ? s.CopyOf(*pixels) : nullptr;
      if (copy) {
        save->request.pixels = std::move(copy);
        save->own_copy = true;
      } else {
        wait = true;
      }
    }
    if (s.running && s.running->request.pixels.get() == pixels) {
      if (small) {
        // Stopped at its next band and set going again, first in line, from a copy.
        MapPngTicket save = s.running;
        save->stop_for_copy = true;
        save->cancel = true;
        s.PauseCaller();
        s.changed.wait(lock, [&] { return s.running != save; });
        if (save->outcome == MapPngOutcome::kPending && save->stop_for_copy) {
          save->cancel = false;
          save->stop_for_copy = false;
          if (std::shared_ptr<MapPixels> copy = s.CopyOf(*pixels)) {
            save->request.pixels = std::move(copy);
            save->own_copy = true;
          }
          s.queue.push_front(save);
          s.changed.notify_all();
        }
        continue;  // look again: the copy may have failed
      }
      wait = true;
    }
    if (!wait) return;
    s.PauseCaller();
    s.changed.wait(lock);
  }
}

MapPngOutcome MapPngWriter::Outcome(const MapPngTicket& ticket) const {
  if (!ticket) return MapPngOutcome::kDropped;
  std::lock_guard lock(state_->mutex);
  return ticket->outcome;
}

MapPngOutcome MapPngWriter::Wait(const MapPngTicket& ticket) {
  if (!ticket) return MapPngOutcome::kDropped;
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [&] { return ticket->outcome != MapPngOutcome::kPending; });
  return ticket->outcome;
}

void MapPngWriter::WaitAll() {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->Idle(); });
}

std::vector<MapPngOutcome> MapPngWriter::TakeFailures() {
  std::lock_guard lock(state_->mutex);
  return std::exchange(state_->failures, {});
}

void MapPngWriter::Stop() {
  State& s = *state_;
  std::thread worker;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
    s.changed.notify_all();
    worker = std::move(s.worker);
  }
  if (worker.joinable()) worker.join();
  std::lock_guard lock(s.mutex);
  s.stopping = false;
  s.spare.reset();
}

void MapPngWriter::SetPauseForTesting(std::function<void(MapPngPause)> pause) {
  std::lock_guard lock(state_->mutex);
  state_->pause = std::move(pause);
}

MapPngWriter& MapPngCache() {
  // Never destroyed: the exit handler that waits for it may run after static destruction.
  static MapPngWriter* writer = new MapPngWriter;
  return *writer;
}

}  // namespace vantorel
