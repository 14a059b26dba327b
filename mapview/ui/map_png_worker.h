#pragma once
// The program's "Map.png" saves on their worker thread (mapview/map_png_writer.h): a save that
// fails there reaches the user through the event loop, as the drawing-exception box.

namespace vantorel {

// From now on saves run on the worker. Needs a running QCoreApplication.
void StartMapPngWorker();
// Waits for the saves still under way and ends the worker; saves run in the caller's thread
// again. The program's close calls it before the drawing objects go.
void StopMapPngWorker();

}  // namespace vantorel
