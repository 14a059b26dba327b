#pragma once
// "Settings.ini" in the program folder: its value rules and the sections the frame owns
// ("ZENTHA", "TempMemory", "Lineset", "MarkColor", "Language", "NotShow" and the two frame
// keys of "images"). Every read sees the file as it is now (the profile layer keeps a parsed
// copy only while the file is unchanged) and every write goes straight to it.
// Called on the user-interface thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_profile.h"
#include "state/display_scale.h"
#include "state/options.h"

namespace vantorel {

// ProgramPath("Settings.ini").
std::string SettingsPath();

// The profile read of the settings file: `default_value` when the file, section or key is missing.
std::string ReadSetting(std::string_view section, std::string_view key, std::string_view default_value);

// Writes a value as it is ("1", "0", decimal numbers); nullopt deletes the key. False when the
// file could not be written (most callers do not report it; the value is simply not kept).
bool WriteSetting(std::string_view section, std::string_view key, std::optional<std::string_view> value);

// Several keys written as one: all of them or, when the write fails, none.
bool WriteSettings(const std::vector<IniChange>& changes);

// Writes a text inside double quotes, so leading and trailing blanks survive the read.
// Line breaks and NUL cannot live in one INI line: they become blanks rather than new keys.
bool WriteQuotedSetting(std::string_view section, std::string_view key, std::string_view text);

// Tests watch the order of settings writes through this; empty to stop. The write itself still happens.
using SettingsWriteObserver =
    std::function<void(std::string_view section, std::string_view key, const std::optional<std::string>& value)>;
void SetSettingsWriteObserver(SettingsWriteObserver observer);

// Value rules of "ZENTHA" shared with the windows that edit them.
int ValidAceBlockSize(int degrees);  // 1..179 dividing 180, else 5
int ValidDisplayScale(int scale);    // IsDisplayScale, else kDefaultDisplayScale

// The map canvas position (its left and top, pixels; zero or negative while panned).
struct CanvasPosition {
  int left = 0;
  int top = 0;
};

// Reads the options, folders, ACE block size, display scale and terrain mode at main-window
// creation: AppOptions() gets exactly one marked item per group, Globals() the rest.
void LoadMainSettings();

// What decides the first map the main window shows, read as LoadMainSettings reads it but
// changing nothing: the scale ("View"), "ShowMap", "MapDrawingMode" and "Lineset" "Drawing".
struct MapStartSettings {
  int display_scale = kDefaultDisplayScale;
  bool show_map = true;
  TerrainDrawing terrain_drawing_mode = TerrainDrawing::kBackgroundPicture;
  bool auto_mark = false;
};
MapStartSettings ReadMapStartSettings();

// Reads "TempMemory": the last storm and track box into Globals(); returns where the canvas goes.
CanvasPosition LoadViewState();

// Writes the options, folders, scale and last storm at shut-down, in a fixed order ending with
// "NormalExit" set to "1". `canvas` is the map canvas position at that moment.
void SaveMainSettings(const CanvasPosition& canvas);

// "MarkColor" "MC1".."MC7" <-> Globals().mark_colours (0x00BBGGRR). A value that is not three
// comma-separated numbers gives that index's default; each part is masked to 0..255.
void LoadMarkColours();
void SaveMarkColours();
std::uint32_t DefaultMarkColour(int index);  // index 1..7

// The settings part of the shut-down: SaveMainSettings, then SaveMarkColours, then
// `save_form_theme` (the "Form.tfm" writer, owned by the form-theme code; may be empty).
// The window wraps this with the cursor, the title texts, releasing drawing objects and restart.
void SaveSettingsForExit(const CanvasPosition& canvas, const std::function<void()>& save_form_theme);

// Title texts the main window shows while it shuts down.
std::string SavingSettingsTitle();  // "main.saving_setting"
std::string ClosingGdipTitle();     // "main.closing_gp"
std::string ExitingTitle();         // "main.exiting"

// The run marker. Read it before MarkRunStarted overwrites it.
bool LastExitWasClean();       // "ZENTHA" "NormalExit" (default "1") is not "0"
void MarkRunStarted();         // sets "NormalExit" to "0"
bool FaultNoticeSuppressed();  // "NotShow" "BugAlert" (default "0") is not "0"
void SuppressFaultNotice();    // sets "BugAlert" to "1"

// "ZENTHA" "MapDrawingMode" written by the map-drawing-method window: "1" or "0". False when
// the file could not be written (the window then shows the method chosen before).
bool SaveTerrainDrawingMode(TerrainDrawing mode);

}  // namespace vantorel
