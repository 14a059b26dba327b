#pragma once
// Shared by the capture tests of one test program: the drawing library started once, and a
// staging canvas whose picture the drawing library refuses.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "gdiplus/gdip_session.h"
#include "mapview/canvas.h"
#include "mapview/recording_canvas.h"

namespace vantorel::testing {

// The drawing library starts once for the test program (libgdiplus does not start again
// after a shutdown) and stops when the program's tests end. Only where it is installed:
// binding a missing library is a runtime error.
class DrawingLibrarySession : public ::testing::Environment {
 public:
  bool Start() {
    if (!tried_) {
      tried_ = true;
      void* library = dlopen("libgdiplus.so.0", RTLD_LAZY);
      if (library != nullptr) {
        dlclose(library);
        started_ = GdipSessionStartup() != 0;
      }
    }
    return started_;
  }
  void TearDown() override {
    if (started_) GdipSessionShutdown();
  }

 private:
  bool tried_ = false, started_ = false;
};

// One session however many test files include this.
inline DrawingLibrarySession* const kDrawingLibrary =
    static_cast<DrawingLibrarySession*>(::testing::AddGlobalTestEnvironment(new DrawingLibrarySession));

inline bool StartDrawingLibrary() { return kDrawingLibrary->Start(); }

// A staging canvas whose picture the drawing library refuses (rows said to be shorter than
// they are): the bitmap made from it cannot be created. Its size when it goes is kept, so a
// test can see that the capture emptied it.
class RefusedStaging : public RecordingCanvas {
 public:
  explicit RefusedStaging(int* width_at_end = nullptr, int* height_at_end = nullptr)
      : width_at_end_(width_at_end), height_at_end_(height_at_end) {
    set_record_pixels(false);
  }
  ~RefusedStaging() override {
    if (width_at_end_ != nullptr) *width_at_end_ = Width();
    if (height_at_end_ != nullptr) *height_at_end_ = Height();
  }
  CanvasPixels Pixels() override {
    CanvasPixels p = RecordingCanvas::Pixels();
    p.stride = p.width - 1;
    return p;
  }

 private:
  int* width_at_end_;
  int* height_at_end_;
};

}  // namespace vantorel::testing
