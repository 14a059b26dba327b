/*
 * Sets up the shared state that drawing tests run against. DrawingProgramFolder points the program
 * at a temporary directory and returns the global state to its defaults, then undoes both when it
 * is destroyed. RecordingLayer turns each anti-aliased drawing call into a text line that a test
 * compares whole. ScopedLayer installs such a layer only for the duration of one scope.
 */
#pragma once
// Shared pieces of the forecast, radii and driver tests: a program folder with the test
// colour plug-in and a settings file, and an anti-aliased layer that records its calls.
#include <filesystem>
#include <string>
#include <vector>

#include "mapview/canvas.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/options.h"

namespace vantorel::testing_support {

// A fresh program folder holding color.dll and the given Settings.ini text; restored on destruction.
class DrawingProgramFolder {
 public:
  explicit DrawingProgramFolder(const std::string& name, const std::string& settings = "") {
    folder_ = PrivateTempFolder() + "/" + name;
    // Any leftover folder with the same name is removed first, so files from an earlier run cannot
    // leak into this test.
    std::filesystem::remove_all(folder_);
    MakeDirectoryPath(folder_);
    std::filesystem::copy_file(VANTOREL_TEST_COLOR_PLUGIN, folder_ + "/color.dll",
                               std::filesystem::copy_options::overwrite_existing);
    if (!settings.empty()) WriteFileAtomic(folder_ + "/Settings.ini", settings);
    // The resets come after the folder switch, so each test starts with default globals and
    // options and no pending exit.
    SetProgramFolder(folder_);
    ResetGlobals();
    ResetOptions();
    SetExitPending(false);
  }
  ~DrawingProgramFolder() {
    // The same resets run again on teardown, so state one test changed does not reach the next.
    SetProgramFolder("");
    std::filesystem::remove_all(folder_);
    ResetGlobals();
    ResetOptions();
    SetExitPending(false);
  }
  const std::string& path() const { return folder_; }
  // Writes the bytes to a named file inside the folder, replacing any existing file, and returns
  // the full path to pass to the code under test.
  std::string File(const std::string& name, const std::string& bytes) const {
    const std::string p = folder_ + "/" + name;
    WriteFileAtomic(p, bytes);
    return p;
  }

 private:
  std::string folder_;
};

// Each override appends one space-separated line that starts with the call's word. Colours are
// written with Hex and floats with FormatSingle. save_ok chooses whether SaveAndPaintBack
// succeeds.
class RecordingLayer : public AntiAliasedLayer {
 public:
  std::vector<std::string> calls;
  bool save_ok = true;
  void Prepare(bool auto_draw, bool auto_save) override {
    calls.push_back("prepare " + std::to_string(auto_draw) + " " + std::to_string(auto_save));
  }
  void DrawLine(std::uint32_t argb, float width, bool dotted, float x1, float y1, float x2, float y2) override {
    calls.push_back("line " + Hex(argb) + " " + FormatSingle(width) + (dotted ? " dotted " : " solid ") +
                    FormatSingle(x1) + " " + FormatSingle(y1) + " " + FormatSingle(x2) + " " + FormatSingle(y2));
  }
  void DrawArc(std::uint32_t argb, float x, float y, float w, float h, float start, float sweep) override {
    calls.push_back("arc " + Hex(argb) + " " + FormatSingle(x) + " " + FormatSingle(y) + " " + FormatSingle(w) + " " +
                    FormatSingle(h) + " " + FormatSingle(start) + " " + FormatSingle(sweep));
  }
  void DrawString(std::uint32_t argb, std::string_view face, float size, float x, float y,
                  std::string_view text) override {
    calls.push_back("string " + Hex(argb) + " " + std::string(face) + " " + FormatSingle(size) + " " + FormatSingle(x) +
                    " " + FormatSingle(y) + " " + std::string(text));
  }
  bool SaveAndPaintBack(Canvas& canvas, bool auto_draw, std::string* status) override {
    calls.push_back("save " + std::to_string(auto_draw));
    // On success with auto_draw, picture 1 is painted across the whole canvas so a test can count
    // draw_picture commands. On failure, status is set only when it is non-null.
    if (save_ok && auto_draw) canvas.DrawPicture(1, 0, 0, canvas.Width(), canvas.Height());
    if (!save_ok && status) *status = "Out of memory";
    return save_ok;
  }
  // Keeps the calls whose first word is the given word. rfind at position 0 is a prefix test, and
  // the added space keeps a longer word from matching.
  std::vector<std::string> Of(const std::string& word) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(word + " ", 0) == 0) out.push_back(c);
    return out;
  }
  // Eight upper-case hex digits, zero-padded: 0xFF280054 becomes "FF280054".
  static std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
  }
};

class ScopedLayer {
 public:
  // The layer is not owned. It stays installed until this object is destroyed, so it must be
  // declared before this object and outlive it.
  explicit ScopedLayer(AntiAliasedLayer* layer) { SetAntiAliasedLayer(layer); }
  ~ScopedLayer() { SetAntiAliasedLayer(nullptr); }
};

}  // namespace vantorel::testing_support
