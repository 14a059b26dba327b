/*
 * Wraps the library's flat image calls for GdipImage: loading from files or bytes, saving through
 * an encoder picked by format GUID text, and reading and writing properties, palettes, frames and
 * pixels. GUIDs cross the boundary as brace-wrapped text, converted by GuidToText and TextToClsid.
 * In-memory loads and saves use stream callbacks with no context that act on one global
 * MemoryStream, which ScopedStream installs only for the length of a library call. Variable-length
 * library records are read into 8-byte-aligned buffers sized from the library's own size query.
 */
#include "gdiplus/gdip_image.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "gdiplus/gdip_flat_api.h"
#include "platform/file_io.h"

namespace vantorel {

namespace {

// Byte-for-byte copy of the 16-byte array into the library's GUID layout; FromGuid is the exact
// reverse.
flat::Guid ToGuid(const std::array<uint8_t, 16>& bytes) {
  flat::Guid guid;
  std::memcpy(&guid, bytes.data(), sizeof guid);
  return guid;
}

std::array<uint8_t, 16> FromGuid(const flat::Guid& guid) {
  std::array<uint8_t, 16> bytes{};
  std::memcpy(bytes.data(), &guid, sizeof guid);
  return bytes;
}

// Text helpers used across the file, so every GUID reaching the library goes through TextToClsid's
// validation.
std::string GuidText(const flat::Guid& guid) { return GuidToText(FromGuid(guid)); }
flat::Guid TextGuid(const std::string& text) { return ToGuid(TextToClsid(text)); }

// Bytes a value of an encoder parameter type takes.
std::size_t ValueSize(uint32_t type) {
  // Any type outside 1 to 8 gives 0, which callers treat as unknown size: ParameterBlock then
  // skips its clamp and GetEncoderParameterList copies no value bytes.
  switch (type) {
    case 1: case 2: case 7: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: case 6: return 8;
    case 8: return 16;
    default: return 0;
  }
}

// The library's parameter block built from our record; it points into the record's values.
class ParameterBlock {
 public:
  explicit ParameterBlock(const GdipEncoderParameters* parameters) {
    if (!parameters) return;
    // Takes the smaller of the declared count and the entries actually present, so a record
    // claiming 5 with 3 entries builds a block of 3.
    std::size_t count = std::min<std::size_t>(parameters->count, parameters->parameters.size());
    // Header plus one more entry than needed; the vector of bytes keeps the block alive exactly as
    // long as this object.
    storage_.resize(offsetof(flat::EncoderParameters, parameter) + sizeof(flat::EncoderParameter) * (count + 1));
    auto* block = reinterpret_cast<flat::EncoderParameters*>(storage_.data());
    block->count = static_cast<uint32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
      const GdipEncoderParameter& in = parameters->parameters[i];
      flat::EncoderParameter& out = block->parameter[i];
      out.guid = TextGuid(in.guid);
      // Never let the library read more value bytes than the record holds.
      std::size_t size = ValueSize(in.type);
      uint32_t values = in.number_of_values;
      // Clamps the value count to whole values in the byte vector: type 4 (4 bytes) with 10 value
      // bytes and a claimed count of 5 gives 2.
      if (size && values > in.values.size() / size) values = static_cast<uint32_t>(in.values.size() / size);
      out.number_of_values = values;
      out.type = in.type;
      // The library reads the record's own bytes through this pointer, so the record must outlive
      // every call that uses get().
      out.value = const_cast<uint8_t*>(in.values.data());
    }
  }
  const flat::EncoderParameters* get() const {
    // Null when no parameters were given, which the library takes as "no parameters".
    return storage_.empty() ? nullptr : reinterpret_cast<const flat::EncoderParameters*>(storage_.data());
  }

 private:
  std::vector<uint8_t> storage_;
};

// The library's stream callbacks carry no context, so the one stream in use is a global;
// all drawing happens on the user-interface thread.
struct MemoryStream {
  std::vector<uint8_t> data;
  std::size_t position = 0;
};
// Null outside a ScopedStream, in which case every callback returns -1 (or 0 for the size).
MemoryStream* g_stream = nullptr;

class ScopedStream {
 public:
  // Saves the previous stream and restores it on destruction, so nested scopes unwind to the outer
  // stream.
  explicit ScopedStream(MemoryStream& stream) : previous_(g_stream) { g_stream = &stream; }
  ~ScopedStream() { g_stream = previous_; }

 private:
  MemoryStream* previous_;
};

// Always copies from the start of the data, ignoring and not moving the position; returns fewer
// bytes than asked for when the data is shorter.
int StreamGetHeader(uint8_t* buffer, int size) {
  if (!g_stream || !buffer || size <= 0) return -1;
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), g_stream->data.size());
  if (n) std::memcpy(buffer, g_stream->data.data(), n);
  return static_cast<int>(n);
}

int StreamGetBytes(uint8_t* buffer, int size, flat::Bool peek) {
  if (!g_stream || !buffer || size < 0) return -1;
  // A position past the end (reachable through StreamSeek) leaves 0 available, so the read returns
  // 0 instead of failing.
  std::size_t available = g_stream->position < g_stream->data.size() ? g_stream->data.size() - g_stream->position : 0;
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), available);
  if (n) std::memcpy(buffer, g_stream->data.data() + g_stream->position, n);
  // A peek copies the bytes but leaves the position where it was.
  if (!peek) g_stream->position += n;
  return static_cast<int>(n);
}

int StreamPutBytes(uint8_t* buffer, int size) {
  if (!g_stream || !buffer || size < 0) return -1;
  // Writes at the position, overwriting existing bytes and growing the data when needed: 10 bytes
  // at position 8 plus 5 written grows the data to 13 and moves the position to 13.
  std::size_t end = g_stream->position + static_cast<std::size_t>(size);
  if (end > g_stream->data.size()) g_stream->data.resize(end);
  if (size) std::memcpy(g_stream->data.data() + g_stream->position, buffer, static_cast<std::size_t>(size));
  g_stream->position = end;
  return size;
}

long StreamSeek(int offset, int whence) {
  if (!g_stream) return -1;
  // Any whence other than SEEK_CUR or SEEK_END is measured from the start.
  long base = whence == SEEK_CUR ? static_cast<long>(g_stream->position)
              : whence == SEEK_END ? static_cast<long>(g_stream->data.size())
                                   : 0;
  long target = base + offset;
  // A negative target is pinned to 0; a target past the end is kept, and a later put fills the gap
  // with zero bytes through resize.
  if (target < 0) target = 0;
  g_stream->position = static_cast<std::size_t>(target);
  return target;
}

// Nothing to close: the MemoryStream belongs to the caller's stack frame.
void StreamClose() {}

long StreamSize() { return g_stream ? static_cast<long>(g_stream->data.size()) : 0; }

bool ValidBuffer(const void* pixels, int stride, int width, int height) {
  // Each row needs at least width*4 bytes, so width 10 requires stride 40 or more; a null buffer
  // or a non-positive size is rejected.
  return pixels && width > 0 && height > 0 && stride >= width * 4;
}

}  // namespace

std::string GuidToText(const std::array<uint8_t, 16>& bytes) {
  flat::Guid g = ToGuid(bytes);
  char text[40];
  // 38 characters plus the terminator fit in 40; data1 to data3 print as numbers and data4 as 8
  // single bytes.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return text;
}

std::array<uint8_t, 16> TextToClsid(const std::string& text) {
  std::array<uint8_t, 16> zero{};
  // A GUID in braces is exactly 38 characters: two braces, 32 hex digits and 4 dashes.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return zero;
  std::string digits;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    // Dash positions count from the opening brace at 0: 8 digits, dash at 9, 4 digits, dash at 14,
    // and so on; a dash anywhere else, or a missing one, rejects the text.
    bool dash_place = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash_place != (c == '-')) return zero;
    if (dash_place) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return zero;
    digits += c;
  }
  // By now digits holds exactly 32 hex characters, so each substring parses without throwing.
  auto hex = [&](std::size_t from, std::size_t count) { return std::stoul(digits.substr(from, count), nullptr, 16); };
  flat::Guid g;
  g.data1 = static_cast<uint32_t>(hex(0, 8));
  g.data2 = static_cast<uint16_t>(hex(8, 4));
  g.data3 = static_cast<uint16_t>(hex(12, 4));
  // The last 16 digits give data4's 8 bytes, two digits each, in text order.
  for (std::size_t i = 0; i < 8; ++i) g.data4[i] = static_cast<uint8_t>(hex(16 + 2 * i, 2));
  return FromGuid(g);
}

namespace {

// Enough of a file's start for every decoder's signature.
constexpr std::size_t kSignatureBytes = 64;

// Whether `head` matches a signature of one of the library's decoders. When the library
// cannot list them, its own status for the load stands (true).
bool MatchesDecoderSignature(std::string_view head) {
  uint32_t count = 0, size = 0;
  // A failing query, or an empty decoder list, keeps the library's own load status by reporting a
  // match.
  if (flat::GdipGetImageDecodersSize(&count, &size) != kGdipOk || count == 0) return true;
  // uint64_t elements give the 8-byte alignment the codec records need; (size + 7) / 8 rounds up
  // and the extra element adds slack.
  std::vector<uint64_t> buffer((size + 7) / 8 + 1);
  if (flat::GdipGetImageDecoders(count, size, buffer.data()) != kGdipOk) return true;
  const auto* infos = reinterpret_cast<const flat::CodecInfo*>(buffer.data());
  for (uint32_t i = 0; i < count; ++i) {
    const flat::CodecInfo& codec = infos[i];
    // A codec whose signature is longer than the bytes read is skipped, so a file shorter than its
    // format's signature counts as no match.
    if (!codec.sig_pattern || !codec.sig_mask || codec.sig_size == 0 || codec.sig_size > head.size()) continue;
    for (uint32_t s = 0; s < codec.sig_count; ++s) {
      // Signatures of one codec lie end to end, sig_size bytes each, in both the pattern and the
      // mask arrays.
      const uint8_t* pattern = codec.sig_pattern + static_cast<std::size_t>(s) * codec.sig_size;
      const uint8_t* mask = codec.sig_mask + static_cast<std::size_t>(s) * codec.sig_size;
      bool match = true;
      for (uint32_t k = 0; k < codec.sig_size && match; ++k) {
        // Only the bits set in the mask are compared against the pattern.
        match = (static_cast<uint8_t>(head[k]) & mask[k]) == pattern[k];
      }
      if (match) return true;
    }
  }
  return false;
}

}  // namespace

int ListImageEncoders(std::vector<GdipEncoderInfo>& encoders) {
  uint32_t count = 0, size = 0;
  GdipStatus = flat::GdipGetImageEncodersSize(&count, &size);
  // On failure the library status stays in GdipStatus and encoders is left untouched.
  if (GdipStatus != kGdipOk) return 0;
  std::vector<uint64_t> buffer((size + 7) / 8 + 1);
  GdipStatus = flat::GdipGetImageEncoders(count, size, buffer.data());
  if (GdipStatus != kGdipOk) return 0;
  const auto* infos = reinterpret_cast<const flat::CodecInfo*>(buffer.data());
  // Replaces any earlier contents with exactly count fresh records.
  encoders.assign(count, GdipEncoderInfo{});
  for (uint32_t i = 0; i < count; ++i) {
    const flat::CodecInfo& in = infos[i];
    GdipEncoderInfo& out = encoders[i];
    out.clsid = GuidText(in.clsid);
    out.format_id = GuidText(in.format_id);
    out.codec_name = Utf16ToUtf8(in.codec_name);
    out.dll_name = Utf16ToUtf8(in.dll_name);
    out.format_description = Utf16ToUtf8(in.format_description);
    out.filename_extension = Utf16ToUtf8(in.filename_extension);
    out.mime_type = Utf16ToUtf8(in.mime_type);
    out.flags = in.flags;
    out.version = in.version;
    out.signature_count = in.sig_count;
    out.signature_size = in.sig_size;
    // All of a codec's signatures together: sig_count times sig_size bytes, copied only when the
    // library supplied the array.
    std::size_t bytes = static_cast<std::size_t>(in.sig_count) * in.sig_size;
    if (in.sig_pattern) out.signature_patterns.assign(in.sig_pattern, in.sig_pattern + bytes);
    if (in.sig_mask) out.signature_masks.assign(in.sig_mask, in.sig_mask + bytes);
  }
  return static_cast<int>(count);
}

std::string FindEncoderClsid(const std::string& format) {
  std::vector<GdipEncoderInfo> encoders;
  // A failed listing leaves the vector empty, so the result is then "".
  ListImageEncoders(encoders);
  for (const GdipEncoderInfo& encoder : encoders) {
    if (encoder.format_id == format) return encoder.clsid;  // exact, case-sensitive
  }
  return {};
}

bool GdipImage::Dispose() {
  if (IsEmpty()) return false;
  // Graphics objects that draw on this image are released first, while the native handle is still
  // valid.
  ReleaseGraphicsOnImage(GetNative());  // drawing on a released image would crash the library
  return ReleaseWith(flat::GdipDisposeImage);
}

bool GdipImage::LoadFromFile(const std::string& path, bool use_colour_management) {
  return LoadFromFileWide(Utf8ToUtf16(path), use_colour_management);
}

// libgdiplus answers a missing file and bytes that are no picture alike, with "out of
// memory". The layer gives the statuses GDI+ gives: a file that cannot be opened as a regular
// file is "file not found" (and never reaches the library, so a FIFO cannot block it);
// bytes that match none of the library's decoders are "unknown image format".
bool GdipImage::LoadFromFileWide(const std::u16string& path, bool use_colour_management) {
  // Reads at most kSignatureBytes from the start; a file that cannot be read this way fails before
  // the library is called.
  const std::optional<std::string> head = ReadFileHead(Utf16ToUtf8(path), kSignatureBytes);
  if (!head) {
    // A failed load still drops any image held before, so the wrapper never keeps a stale picture.
    if (!IsEmpty()) Release();
    return Keep(kGdipFileNotFound);
  }
  const bool ok = use_colour_management ? Create(flat::GdipLoadImageFromFileICM, path.c_str())
                                        : Create(flat::GdipLoadImageFromFile, path.c_str());
  // When the bytes match a decoder, the library's own failure status is kept; only bytes matching
  // no decoder are reported as an unknown format.
  if (!ok && !MatchesDecoderSignature(*head)) return Keep(kGdipUnknownImageFormat);
  return ok;
}

// The colour-management flag has no effect on this path.
bool GdipImage::LoadFromBytes(const std::vector<uint8_t>& bytes, bool /*use_colour_management*/) {
  MemoryStream stream;
  // The stream works on its own copy, so the callbacks never touch the caller's vector.
  stream.data = bytes;
  ScopedStream scope(stream);
  const bool ok = Create(flat::GdipLoadImageFromDelegate_linux, &StreamGetHeader, &StreamGetBytes, &StreamPutBytes,
                         &StreamSeek, &StreamClose, &StreamSize);
  // The same head check as file loads, over at most the first 64 bytes; shorter input uses all of
  // it.
  const std::string head(
      bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), kSignatureBytes)));
  if (!ok && !MatchesDecoderSignature(head)) return Keep(kGdipUnknownImageFormat);
  return ok;
}

bool GdipImage::Clone(GdipImage& target) { return ToTarget(target, flat::GdipCloneImage); }

bool GdipImage::GetEncoderParameterList(const std::string& format, GdipEncoderParameters& parameters) {
  flat::Guid clsid = TextGuid(FindEncoderClsid(format));
  // An unknown format reaches the library as whatever GUID TextToClsid gives for an empty text,
  // and the library's status decides the result.
  uint32_t size = Get<uint32_t>(flat::GdipGetEncoderParameterListSize, &clsid);
  if (GdipStatus != kGdipOk) return false;
  // At least a bare header is requested, so block->count can always be read.
  if (size < sizeof(flat::EncoderParameters)) size = sizeof(flat::EncoderParameters);
  // size / 8 + 1 elements give at least size bytes with 8-byte alignment, zero-filled.
  std::vector<uint64_t> buffer(size / 8 + 1, 0);
  if (!Call(flat::GdipGetEncoderParameterList, &clsid, size, buffer.data())) return false;
  const auto* block = reinterpret_cast<const flat::EncoderParameters*>(buffer.data());
  // Number of whole entries that fit after the header, so a count larger than the buffer is cut to
  // what was written.
  std::size_t room = (size - offsetof(flat::EncoderParameters, parameter)) / sizeof(flat::EncoderParameter);
  std::size_t count = std::min<std::size_t>(block->count, room);
  parameters.count = static_cast<uint32_t>(count);
  parameters.parameters.assign(count, GdipEncoderParameter{});
  for (std::size_t i = 0; i < count; ++i) {
    const flat::EncoderParameter& in = block->parameter[i];
    GdipEncoderParameter& out = parameters.parameters[i];
    out.guid = GuidText(in.guid);
    out.number_of_values = in.number_of_values;
    out.type = in.type;
    // Value bytes come from the type's size times the count; an unknown type (size 0) copies
    // nothing while keeping the declared count.
    std::size_t bytes = ValueSize(in.type) * in.number_of_values;
    if (in.value && bytes) {
      const auto* value = static_cast<const uint8_t*>(in.value);
      out.values.assign(value, value + bytes);
    }
  }
  return true;
}

std::vector<uint8_t> GdipImage::SaveToBytes(const std::string& format, const GdipEncoderParameters* parameters) {
  // An empty format takes the image's raw format, so an image decoded as one format is written
  // back in it.
  std::string chosen = format.empty() ? GetRawFormat() : format;
  flat::Guid clsid = TextGuid(FindEncoderClsid(chosen));
  ParameterBlock block(parameters);
  MemoryStream stream;
  {
    ScopedStream scope(stream);
    // The ScopedStream is destroyed on both the early return and the normal exit, restoring the
    // previous global stream.
    if (!Call(flat::GdipSaveImageToDelegate_linux, &StreamGetBytes, &StreamPutBytes, &StreamSeek, &StreamClose,
              &StreamSize, &clsid, block.get()))
      return {};
  }
  // The scope has ended, so no callback can still touch the data being moved out.
  return std::move(stream.data);
}

bool GdipImage::SaveToFile(const std::string& path, const std::string& format, const GdipEncoderParameters* parameters) {
  // An empty format means BMP here, unlike SaveToBytes where it means the image's own format.
  std::vector<uint8_t> bytes = SaveToBytes(format.empty() ? std::string(kGdipBmpFormat) : format, parameters);
  // SaveToBytes signals failure only through GdipStatus, since an empty result could also be a
  // successful encode.
  if (GdipStatus != kGdipOk) return false;
  // Through a temporary file and a rename, so a failed save never leaves half a picture.
  if (!WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return Keep(7);  // Win32 error, as the library reports a file it cannot write
  return true;
}

bool GdipImage::SaveToFileWide(const std::u16string& path, const std::string& format,
                               const GdipEncoderParameters* parameters) {
  return SaveToFile(Utf16ToUtf8(path), format, parameters);
}

bool GdipImage::SaveAdd(const GdipEncoderParameters& parameters) {
  ParameterBlock block(&parameters);
  // The block lives until Call returns, keeping the value pointers into parameters valid
  // throughout.
  return Call(flat::GdipSaveAdd, block.get());
}

bool GdipImage::SaveAddImage(const GdipImage& image, const GdipEncoderParameters& parameters) {
  ParameterBlock block(&parameters);
  return Call(flat::GdipSaveAddImage, image.GetNative(), block.get());
}

int GdipImage::GetType() { return Get<int>(flat::GdipGetImageType); }

std::pair<float, float> GdipImage::GetDimension() {
  float width = 0, height = 0;
  // A failed query gives 0 by 0, not partial values.
  if (!Call(flat::GdipGetImageDimension, &width, &height)) return {0.0f, 0.0f};
  return {width, height};
}

int GdipImage::GetBounds(GdipRectF& bounds, int& unit) {
  // The status is returned as is, so callers see the library's exact code rather than a bool.
  Call(flat::GdipGetImageBounds, &bounds, &unit);
  return GdipStatus;
}

int GdipImage::GetWidth() { return static_cast<int>(Get<uint32_t>(flat::GdipGetImageWidth)); }
int GdipImage::GetHeight() { return static_cast<int>(Get<uint32_t>(flat::GdipGetImageHeight)); }
float GdipImage::GetHorizontalResolution() { return Get<float>(flat::GdipGetImageHorizontalResolution); }
float GdipImage::GetVerticalResolution() { return Get<float>(flat::GdipGetImageVerticalResolution); }
int GdipImage::GetFlags() { return static_cast<int>(Get<uint32_t>(flat::GdipGetImageFlags)); }

std::string GdipImage::GetRawFormat() {
  flat::Guid guid;
  // On failure the text of an all-zero GUID is returned instead of an empty string.
  if (!Call(flat::GdipGetImageRawFormat, &guid)) return GuidText(flat::Guid{});
  return GuidText(guid);
}

int GdipImage::GetPixelFormat() { return Get<int>(flat::GdipGetImagePixelFormat); }

bool GdipImage::GetPalette(GdipPalette& palette) {
  // The size is in bytes; the buffer holds a flags word, a count word, then one 32-bit word per
  // entry.
  int size = Get<int>(flat::GdipGetImagePaletteSize);
  if (GdipStatus != kGdipOk) return false;
  // At least the two header words are requested.
  if (size < 8) size = 8;
  std::vector<uint32_t> buffer(static_cast<std::size_t>(size) / 4 + 1, 0);
  if (!Call(flat::GdipGetImagePalette, buffer.data(), size)) return false;
  palette.flags = buffer[0];
  // The count is clamped to the entry slots: a size of 16 gives 5 words, so at most 3 entries are
  // copied.
  uint32_t count = std::min<uint32_t>(buffer[1], static_cast<uint32_t>(buffer.size() - 2));
  palette.count = count;
  palette.entries.assign(buffer.begin() + 2, buffer.begin() + 2 + count);
  return true;
}

bool GdipImage::SetPalette(const GdipPalette& palette) {
  uint32_t count = std::min<uint32_t>(palette.count, static_cast<uint32_t>(palette.entries.size()));
  // At least one entry slot is allocated, so an empty palette still passes a buffer with room for
  // an entry.
  std::vector<uint32_t> buffer(2 + std::max<uint32_t>(count, 1), 0);
  buffer[0] = palette.flags;
  buffer[1] = count;
  std::copy(palette.entries.begin(), palette.entries.begin() + count, buffer.begin() + 2);
  return Call(flat::GdipSetImagePalette, buffer.data());
}

bool GdipImage::GetThumbnail(int width, int height, GdipImage& target) {
  if (IsEmpty()) return Keep(kGdipInvalidParameter);
  void* thumbnail = nullptr;
  // No abort callback or data is passed; the library builds the thumbnail directly.
  int status = flat::GdipGetImageThumbnail(GetNative(), static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                           &thumbnail, nullptr, nullptr);
  // The target gives up whatever it held and takes the new native pointer even when the library
  // failed and left it null.
  if (!target.IsEmpty()) target.Release();
  target.SetNative(thumbnail);
  return Keep(status);
}

int GdipImage::GetFrameCount(const std::string& dimension) {
  flat::Guid guid = TextGuid(dimension);
  return static_cast<int>(Get<uint32_t>(flat::GdipImageGetFrameCount, &guid));
}

int GdipImage::GetFrameDimensions(std::vector<std::string>& dimensions) {
  uint32_t count = Get<uint32_t>(flat::GdipImageGetFrameDimensionsCount);
  // Zero or more than 1024 dimensions returns 0 without touching the vector.
  if (count == 0 || count > 1024) return 0;
  std::vector<flat::Guid> guids(count);
  if (!Call(flat::GdipImageGetFrameDimensionsList, guids.data(), count)) return 0;
  dimensions.clear();
  for (const flat::Guid& guid : guids) dimensions.push_back(GuidText(guid));
  return static_cast<int>(count);
}

bool GdipImage::SelectActiveFrame(const std::string& dimension, int index) {
  flat::Guid guid = TextGuid(dimension);
  return Call(flat::GdipImageSelectActiveFrame, &guid, static_cast<uint32_t>(index));
}

bool GdipImage::RotateFlip(int kind) { return Call(flat::GdipImageRotateFlip, kind); }

bool GdipImage::GetFrameDelays(std::vector<int>& delays) {
  GdipPropertyItem item;
  // The property's value is read as consecutive 4-byte signed integers; trailing bytes short of 4
  // are dropped.
  if (!GetPropertyItem(0x5100, item)) return false;
  delays.clear();
  for (std::size_t i = 0; i + 4 <= item.value.size(); i += 4) {
    int32_t delay;
    std::memcpy(&delay, item.value.data() + i, 4);
    delays.push_back(delay);
  }
  return true;
}

bool GdipImage::GetPropertyItem(uint32_t id, GdipPropertyItem& item) {
  uint32_t size = Get<uint32_t>(flat::GdipGetPropertyItemSize, id);
  if (GdipStatus != kGdipOk) return false;
  // At least the fixed record is requested, so in can always be read.
  if (size < sizeof(flat::PropertyItem)) size = sizeof(flat::PropertyItem);
  std::vector<uint64_t> buffer(size / 8 + 1, 0);
  if (!Call(flat::GdipGetPropertyItem, id, size, buffer.data())) return false;
  const auto* in = reinterpret_cast<const flat::PropertyItem*>(buffer.data());
  item.id = in->id;
  item.type = in->type;
  const auto* begin = reinterpret_cast<const uint8_t*>(buffer.data());
  const auto* value = static_cast<const uint8_t*>(in->value);
  // The value lies in the same buffer after the record; never read beyond it.
  std::size_t length = in->length;
  // Only a value pointer inside the buffer is trusted for length, clipped to its end: length 100
  // with 40 bytes left keeps 40; a pointer outside gives length 0.
  if (value >= begin && value <= begin + size) length = std::min<std::size_t>(length, begin + size - value);
  else length = 0;
  item.length = static_cast<uint32_t>(length);
  item.value.assign(value, value + length);
  return true;
}

bool GdipImage::SetPropertyItem(const GdipPropertyItem& item) {
  // The length passed to the library never exceeds the bytes the vector holds.
  flat::PropertyItem native{item.id, static_cast<uint32_t>(std::min<std::size_t>(item.length, item.value.size())),
                            item.type, const_cast<uint8_t*>(item.value.data())};
  return Call(flat::GdipSetPropertyItem, &native);
}

bool GdipImage::RemovePropertyItem(uint32_t id) { return Call(flat::GdipRemovePropertyItem, id); }

int GdipImage::GetPropertyIdList(std::vector<uint32_t>& ids) {
  uint32_t count = Get<uint32_t>(flat::GdipGetPropertyCount);
  // A count of zero or above 65536 returns 0 without touching ids.
  if (count == 0 || count > 65536) return 0;
  std::vector<uint32_t> list(count);
  if (!Call(flat::GdipGetPropertyIdList, count, list.data())) return 0;
  // ids is replaced only after the library filled the list successfully.
  ids = std::move(list);
  return static_cast<int>(count);
}

bool GdipImage::CreateBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return Keep(kGdipInvalidParameter);
  // Stride 0 with no pixel pointer lets the library allocate and own the bitmap's memory.
  return Create(flat::GdipCreateBitmapFromScan0, width, height, 0, flat::kPixelFormat32bppArgb,
                static_cast<uint8_t*>(nullptr));
}

bool GdipImage::CreateFromPixels(const void* pixels, int stride, int width, int height) {
  if (!ValidBuffer(pixels, stride, width, height)) return Keep(kGdipInvalidParameter);
  // Allocates first, then copies row by row through WritePixels.
  if (!CreateBitmap(width, height)) return false;
  return WritePixels(pixels, stride, width, height);
}

bool GdipImage::CreateOverPixels(std::shared_ptr<void> owner, void* pixels, int stride, int width, int height) {
  // The library's stride must be whole pixels, so a stride that is not a multiple of 4 is refused
  // here as well.
  if (!ValidBuffer(pixels, stride, width, height) || stride % 4 != 0) return Keep(kGdipInvalidParameter);
  if (!Create(flat::GdipCreateBitmapFromScan0, width, height, stride, flat::kPixelFormat32bppPArgb,
              static_cast<uint8_t*>(pixels)))
    return false;
  // Stored only after Create succeeds, so the owner keeps the caller's pixels alive as long as
  // this bitmap uses them.
  pixel_owner_ = std::move(owner);
  pixels_ = pixels;
  return true;
}

void GdipImage::NativeChanged() {
  // Whatever the wrapper holds now, it no longer draws into those pixels.
  pixels_ = nullptr;
  pixel_owner_.reset();
}

bool GdipImage::ReadPixels(void* pixels, int stride, int width, int height) {
  if (!ValidBuffer(pixels, stride, width, height)) return Keep(kGdipInvalidParameter);
  GdipRect area{0, 0, width, height};
  flat::BitmapData data{};
  // The area is locked in 32-bit ARGB whatever the bitmap's own format, so the library converts,
  // and each copied row is exactly width*4 bytes.
  if (!Call(flat::GdipBitmapLockBits, &area, flat::kLockRead, flat::kPixelFormat32bppArgb, &data)) return false;
  for (int y = 0; y < height; ++y) {
    // Each side advances by its own stride, so padding at row ends on either side is left alone.
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * stride,
                static_cast<const uint8_t*>(data.scan0) + static_cast<std::ptrdiff_t>(y) * data.stride,
                static_cast<std::size_t>(width) * 4);
  }
  // The lock is released only when it succeeded; the result of the unlock becomes the method's
  // result.
  return Call(flat::GdipBitmapUnlockBits, &data);
}

bool GdipImage::WritePixels(const void* pixels, int stride, int width, int height) {
  if (!ValidBuffer(pixels, stride, width, height)) return Keep(kGdipInvalidParameter);
  GdipRect area{0, 0, width, height};
  flat::BitmapData data{};
  // A write lock: the rows copied in are committed to the bitmap when it is unlocked.
  if (!Call(flat::GdipBitmapLockBits, &area, flat::kLockWrite, flat::kPixelFormat32bppArgb, &data)) return false;
  for (int y = 0; y < height; ++y) {
    std::memcpy(static_cast<uint8_t*>(data.scan0) + static_cast<std::ptrdiff_t>(y) * data.stride,
                static_cast<const uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * stride,
                static_cast<std::size_t>(width) * 4);
  }
  return Call(flat::GdipBitmapUnlockBits, &data);
}

}  // namespace vantorel
