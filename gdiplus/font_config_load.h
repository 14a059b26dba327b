#pragma once
// Fontconfig reads its configuration and the cache of every installed font once, on first use
// (some milliseconds). The start lets a worker do it while the window toolkit connects to the
// display, instead of in the first text the splash draws.
namespace vantorel {

// Call after FONTCONFIG_FILE is set. A second call while one runs does nothing.
void BeginFontConfigLoad();

// Waits for the load begun (if any). Call before anything else uses fontconfig: Qt's first
// font, or the drawing library.
void FinishFontConfigLoad();

}  // namespace vantorel
