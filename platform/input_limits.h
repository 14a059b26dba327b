#pragma once
// The largest inputs the program takes in, each with what it bounds and why it is that large.
// Files and bodies past a byte cap are refused whole (a file reads as missing), never cut, and
// nothing is reserved for them; pictures and canvases past a side cap (px) are refused.
#include <cstddef>

namespace vantorel {

// Bytes of a file or body read whole.

// A b-deck or forecast deck (.dat, .txt, .fst) queued for drawing: ATCF decks are a few MB at most.
inline constexpr std::size_t kMaxQueuedFileBytes = std::size_t{256} << 20;
// A converted track file, one line per fix of one storm, a few KB: anything this large is not one of ours.
inline constexpr std::size_t kMaxTrackFileBytes = std::size_t{64} << 20;
// A converted forecast file, a few KB like a track file: anything this large is not one of ours.
inline constexpr std::size_t kMaxForecastFileBytes = std::size_t{64} << 20;
// A converted wind-radii file is a few KB; anything past this is not one.
inline constexpr std::size_t kMaxRadiiFileBytes = std::size_t{64} << 20;
// The track file the cyclone information window charts, a few KB; a larger one leaves the charts empty.
inline constexpr std::size_t kMaxChartTrackBytes = std::size_t{16} << 20;
// The user's reference lines of "Line.set", a few KB of lines.
inline constexpr std::size_t kMaxLineSetBytes = std::size_t{16} << 20;
// The cached remote listing holds one line per remote file; a file this large is no list of ours.
inline constexpr std::size_t kMaxListingCacheBytes = std::size_t{32} << 20;
// A profile (INI) file such as "Settings.ini": a larger one is not ours, reads as missing, is never rewritten.
inline constexpr std::size_t kMaxIniFileBytes = std::size_t{64} << 20;
// A map picture of the folder "nasa": the scale-10 JPEG is some MB, a BMP of it about 500 MB.
// The same cap holds for any picture file a canvas loads, the largest of which is a map.
inline constexpr std::size_t kMaxMapPictureFileBytes = std::size_t{1} << 30;
// The minimap's world picture is small (about 30 KB); a user's own stays well below this.
inline constexpr std::size_t kMaxWorldPictureBytes = std::size_t{64} << 20;
// The ACE colour ramp "ACEColor.bmp", a bitmap of 12 KB that a user may replace.
inline constexpr std::size_t kMaxAceColorBitmapBytes = std::size_t{64} << 20;
// The font configuration FONTCONFIG_FILE names, ours (4 KB) or the user's, read for its families.
inline constexpr std::size_t kMaxFontConfigBytes = std::size_t{1} << 20;
// The user's "user-dirs.dirs", read for the desktop folder: a few hundred bytes.
inline constexpr std::size_t kMaxUserDirsBytes = std::size_t{64} << 10;
// "/proc/self/mountinfo": a machine with thousands of mounts has one of a few hundred KB.
inline constexpr std::size_t kMaxMountInfoBytes = std::size_t{16} << 20;
// "/proc/self/mounts", read for the drive list: a small kernel file, bounded all the same.
inline constexpr std::size_t kMaxMountTableBytes = std::size_t{1} << 20;
// A body fetched over HTTP, HTTPS or FTP (a deck, a listing page): all far smaller; past this the transfer fails.
inline constexpr std::size_t kMaxDownloadBodyBytes = std::size_t{32} << 20;
// The update INI the version check fetches is a few hundred bytes; anything past this is not one.
inline constexpr std::size_t kMaxUpdateIniBytes = std::size_t{256} << 10;
// The BMP or PNG file the image converter reads: a 24-bit BMP of kMaxConvertPixels is 768 MB.
inline constexpr std::size_t kMaxConvertSourceBytes = std::size_t{1} << 30;
// A file read whole with no cap of its own (ReadWholeFile's default): "Map.png", the map as
// drawn, kept by the program (a PNG of the largest map is some hundred MB); the copy of
// "Help/Settings.ini" made at the first start, copied byte for byte and never parsed, so it
// is not held to kMaxIniFileBytes (a copy past that reads as missing, as the original would).
inline constexpr std::size_t kMaxWholeFileBytes = std::size_t{1} << 30;

// Sides in pixels.

// A canvas's width and height; a larger canvas is refused (the largest map is 18000 x 9000).
inline constexpr int kMaxCanvasSide = 32767;
// A map picture's width and height as its header gives them: what a canvas can take.
inline constexpr int kMaxPictureSide = kMaxCanvasSide;

// Pixels.

// A picture the image converter takes, by its header's width times height, before anything
// is reserved for it (a damaged or hostile header must not make it reserve gigabytes). Its
// sides are held to kPngMaxSide too, which stays the PNG writer's own limit
// (platform/png_writer.h): the converter writes what it reads.
inline constexpr long long kMaxConvertPixels = 16384LL * 16384LL;

}  // namespace vantorel
