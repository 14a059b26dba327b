#pragma once
// The staging canvas of the area captures as a real picture canvas: an off-screen
// QtCanvas, never shown, so the text lines of a capture template are drawn in the capture's
// font. Installed once by the program; tests and tools without a window keep the default.
#include "windows/draw/image_captures.h"

namespace vantorel {

// A factory for SetStagingCanvasFactory.
StagingCanvasFactory QtStagingCanvasFactory();

// SetStagingCanvasFactory(QtStagingCanvasFactory()).
void InstallQtStagingCanvas();

}  // namespace vantorel
