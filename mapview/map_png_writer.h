#pragma once
// The one writer of "Map.png", the cache of the anti-aliased map (and of the temporary PNG the
// drawers write beside it). A save is encoded once, on several threads, and written whole
// through a temporary file and a rename.
//
// In the program the saves run on a worker thread, off the user's way: a save of the same file
// still waiting, or being encoded, is dropped when a newer one comes; whoever reads the file
// waits for the worker first; a failed save that reports is kept for the user-interface
// thread, which a notifier tells to show it. The program's end waits for the worker. Until the
// worker is switched on (and in tests and tools) every save runs in the caller's thread.
//
// A save reads the caller's pixels while the worker encodes them. Before changing them the
// caller says so (BeforePixelsChange): a save of a small picture then goes on from a copy of
// its own, one of a large picture is waited for, so no copy of a map of hundreds of MB is made;
// while a later save is sure to come, the save is dropped instead.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mapview/map_pixels.h"

namespace vantorel {

enum class MapPngOutcome {
  kPending,
  kWritten,
  kEncodeFailed,  // no memory for the encoding, or a picture too large for PNG
  kWriteFailed,   // a file could not be written or replaced; the old one stays
  kDropped,       // a newer save of the same file took its place
};

struct MapPngSave;
using MapPngTicket = std::shared_ptr<MapPngSave>;

struct MapPngRequest {
  std::shared_ptr<const MapPixels> pixels;
  std::string path;        // the file the save is for ("Map.png")
  std::string first_path;  // when set, written first and then copied to `path`
  bool report_failure = false;
  int compression_level = 1;
};

// Where a test may hold the writer (SetPauseForTesting), to put events in the order it checks.
enum class MapPngPause {
  kBeforeNextSave,  // on the worker, before it takes the next waiting save
  kSaveUnderWay,    // on the worker, a save taken and not yet encoded
  kCallerWaits,     // on the caller's thread, under the writer's lock, about to wait for the worker
};

// Pictures up to this size get a copy of their own when changed while a save reads them.
inline constexpr std::size_t kMapPngCopyLimitBytes = std::size_t{128} << 20;

class MapPngWriter {
 public:
  MapPngWriter();
  MapPngWriter(const MapPngWriter&) = delete;
  MapPngWriter& operator=(const MapPngWriter&) = delete;
  ~MapPngWriter();

  // On the worker (true) or in the caller's thread (false). Switching off waits for the worker.
  void SetOnWorker(bool on_worker);
  bool OnWorker() const;
  // Called on the worker thread after a save that reports has failed.
  void SetFailureNotifier(std::function<void()> notify);
  // Pictures larger than this are waited for, not copied, when changed under a save.
  void SetCopyLimit(std::size_t bytes);
  // Whether a later save of the file is sure to come (a drawing run that ends with one): a
  // save that pixels change under is then dropped, as that later save takes its place,
  // instead of being copied or waited for.
  void SetLaterSaveComing(bool coming);
  bool LaterSaveComing() const;

  // Queues the save (or, off the worker, runs it now) and returns its ticket.
  MapPngTicket Save(MapPngRequest request);
  // The caller is about to change these pixels.
  void BeforePixelsChange(const MapPixels* pixels);
  // The save's outcome now: kPending while it waits or is under way.
  MapPngOutcome Outcome(const MapPngTicket& ticket) const;
  // Blocks until the save is done; its outcome (never kPending).
  MapPngOutcome Wait(const MapPngTicket& ticket);
  // Blocks until every save is done.
  void WaitAll();
  // Outcomes of failed saves that report, oldest first, each handed out once.
  std::vector<MapPngOutcome> TakeFailures();
  // Waits for every save and ends the worker thread; a later save starts it again.
  void Stop();

  // Test seam: called at each MapPngPause point; it may block the worker until the test lets
  // it go. At kCallerWaits it holds the writer's lock, so it may only let the worker go.
  void SetPauseForTesting(std::function<void(MapPngPause)> pause);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The program's writer; it lives until the process ends, and its worker is waited for at
// exit before the private temporary folder goes.
MapPngWriter& MapPngCache();

}  // namespace vantorel
