#pragma once
// Where the converted copies and the raw downloads are kept under the program folder, and
// what each copy is called. The converters write there, and the drawing driver, the
// downloads, the automatic update and the cache clearing look there: all of them ask here.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

// Which converter's output a kept copy is; each has its own folder.
enum class KeptCopy { kTrack, kForecast, kRadii };

// The copy's folder relative to the program folder: "Data/bdeck", "Data/forecast", "Data/radii".
std::string_view KeptCopyFolder(KeptCopy kind);
// Every kept copy's folder, in KeptCopy order.
std::array<std::string_view, 3> KeptCopyFolders();

// A kept copy: the file name its converter is given, and where the converter writes it.
struct KeptCopyFile {
  KeptCopy kind;
  std::string name;

  // <program>/<folder>/<name>
  std::string Path() const;
};

// A downloaded storm's copies, named by its storm id ("wp012023"). A storm's b-deck and its
// forecast share the id and each leaves a radii copy, so the radii names carry "b" or "f".
enum class StormCopy : std::size_t {
  kBdeckTrack,     // "b<id>.tcl"
  kBdeckRadii,     // "b<id>.rad"
  kForecast,       // "<id>.log"
  kForecastRadii,  // "f<id>.rad"
};
KeptCopyFile StormCopyFile(StormCopy copy, std::string_view storm_id);

// An opened file's copy, named by the file's stem with its dot ("TRACK." of "TRACK.DAT"):
// "<stem>tcl", "<stem>log", "<stem>rad". The stem already tells a b-deck's radii from a
// forecast's, so an opened forecast's radii carry no "f".
KeptCopyFile OpenedFileCopy(KeptCopy kind, std::string_view stem);

// Raw downloads are kept as fetched, unconverted, in their own folder.
inline constexpr std::string_view kDownloadFolder = "Data/Download";
// <program>/Data/Download/<file_name>
std::string DownloadPath(std::string_view file_name);

}  // namespace vantorel
