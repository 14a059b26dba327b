#pragma once
// The colour plug-in "color.dll" in the program folder: a shared object with the routine
//   extern "C" std::uint32_t KTStoColor(std::int32_t wind_kt, const char* type);
// giving the 0x00BBGGRR colour of a fix. It is loaded by absolute path on first use; a
// plug-in or routine that cannot be bound is a runtime error (RaiseRuntimeError).
#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel {

// The plug-in's name in the program folder.
inline constexpr std::string_view kColourPluginFile = "color.dll";

using KTStoColorRoutine = std::uint32_t (*)(std::int32_t wind_kt, const char* type);

// The colour of a fix with this wind (kt) and type ("XX" when the line has none).
std::uint32_t KTStoColor(std::int32_t wind_kt, const std::string& type);

// Binds the routine of the plug-in at `path` (absolute); nullptr and a reason when it
// cannot. The handle stays loaded for the life of the program.
KTStoColorRoutine BindColourPlugin(const std::string& path, std::string* error = nullptr);

// The runtime-error text for a plug-in at `path` that did not load, with the loader's reason:
// "File not found: ..." only when nothing stands at the path, else "File cannot be loaded: ...".
std::string ColourPluginNotLoadedText(const std::string& path, const std::string& reason);

}  // namespace vantorel
