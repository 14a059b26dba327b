/*
 * Maps each kept-copy kind to its Data subfolder and file extension, and builds copy names and
 * full paths under the program folder from those two mappings.
 */
#include "tracks/kept_copies.h"

#include "platform/program_folder.h"

namespace vantorel {

namespace {

std::string_view Extension(KeptCopy kind) {
  switch (kind) {
    case KeptCopy::kForecast:
      return "log";
    case KeptCopy::kRadii:
      return "rad";
    case KeptCopy::kTrack:
    // Any value outside the enum falls back to the track extension, as KeptCopyFolder falls back
    // to the track folder.
    default:
      return "tcl";
  }
}

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string relative(folder);
  // The relative path is joined with '/' before ProgramPath resolves it against the program
  // folder.
  relative += '/';
  relative += name;
  return ProgramPath(relative);
}

}  // namespace

std::string_view KeptCopyFolder(KeptCopy kind) {
  switch (kind) {
    case KeptCopy::kForecast:
      return "Data/forecast";
    case KeptCopy::kRadii:
      return "Data/radii";
    case KeptCopy::kTrack:
    default:
      return "Data/bdeck";
  }
}

std::array<std::string_view, 3> KeptCopyFolders() {
  return {KeptCopyFolder(KeptCopy::kTrack), KeptCopyFolder(KeptCopy::kForecast), KeptCopyFolder(KeptCopy::kRadii)};
}

std::string KeptCopyFile::Path() const { return InFolder(KeptCopyFolder(kind), name); }

KeptCopyFile StormCopyFile(StormCopy copy, std::string_view storm_id) {
  struct Naming {
    KeptCopy kind;
    std::string_view prefix;
  };
  // Indexed by StormCopy's value, so the rows must stay in that enum's order; id "wp012023" with
  // kForecastRadii gives "fwp012023.rad".
  static constexpr Naming kNamings[] = {
      {KeptCopy::kTrack, "b"}, {KeptCopy::kRadii, "b"}, {KeptCopy::kForecast, ""}, {KeptCopy::kRadii, "f"}};
  const Naming& naming = kNamings[static_cast<std::size_t>(copy)];
  std::string name(naming.prefix);
  name += storm_id;
  name += '.';
  name += Extension(naming.kind);
  return {naming.kind, std::move(name)};
}

KeptCopyFile OpenedFileCopy(KeptCopy kind, std::string_view stem) {
  std::string name(stem);
  // No dot is added here, so the stem must end in one: "TRACK." gives "TRACK.tcl".
  name += Extension(kind);
  return {kind, std::move(name)};
}

std::string DownloadPath(std::string_view file_name) { return InFolder(kDownloadFolder, file_name); }

}  // namespace vantorel
