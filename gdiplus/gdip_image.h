#pragma once
// Image wrapper: load from a file or from bytes, save to a file or to bytes through an encoder
// looked up by format GUID, the image's properties, and pixel transfer between a bitmap and a
// 32-bit ARGB buffer (the layout of a QImage in Format_ARGB32: one 0xAARRGGBB word a pixel).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gdiplus/gdip_object.h"

namespace vantorel {

// Format GUID texts, as the library's GUID-to-text conversion writes them.
inline constexpr const char* kGdipPngFormat = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr const char* kGdipBmpFormat = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";

// 16 bytes of a GUID to "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case digits).
std::string GuidToText(const std::array<uint8_t, 16>& guid);
// The reverse; a text that is no GUID in braces gives 16 zero bytes.
std::array<uint8_t, 16> TextToClsid(const std::string& text);
// Lists the library's encoders into `encoders`; returns the count (0, list untouched, on failure).
int ListImageEncoders(std::vector<GdipEncoderInfo>& encoders);
// CLSID text of the first encoder whose format GUID text equals `format` exactly; "" if none.
std::string FindEncoderClsid(const std::string& format);

class GdipImage : public GdipObject {
 public:
  GdipImage() : GdipObject(GdipKind::kImage) {}
  ~GdipImage() override { Dispose(); }
  bool Release() override { return Dispose(); }

  // Releases the image; graphics objects drawing on it are deleted first.
  bool Dispose();
  bool LoadFromFile(const std::string& path, bool use_colour_management = false);
  bool LoadFromFileWide(const std::u16string& path, bool use_colour_management = false);
  // The library decodes the bytes during the load; nothing has to outlive the call.
  bool LoadFromBytes(const std::vector<uint8_t>& bytes, bool use_colour_management = false);
  bool Clone(GdipImage& target);
  bool GetEncoderParameterList(const std::string& format, GdipEncoderParameters& parameters);
  // Without a format the BMP encoder is used. The file is replaced atomically.
  bool SaveToFile(const std::string& path, const std::string& format = kGdipBmpFormat,
                  const GdipEncoderParameters* parameters = nullptr);
  bool SaveToFileWide(const std::u16string& path, const std::string& format = kGdipBmpFormat,
                      const GdipEncoderParameters* parameters = nullptr);
  // Exactly the bytes the encoder wrote; empty on failure. "" means the image's own format.
  std::vector<uint8_t> SaveToBytes(const std::string& format = "", const GdipEncoderParameters* parameters = nullptr);
  bool SaveAdd(const GdipEncoderParameters& parameters);
  bool SaveAddImage(const GdipImage& image, const GdipEncoderParameters& parameters);
  int GetType();
  std::pair<float, float> GetDimension();
  // Returns the library's status itself.
  int GetBounds(GdipRectF& bounds, int& unit);
  int GetWidth();
  int GetHeight();
  float GetHorizontalResolution();
  float GetVerticalResolution();
  int GetFlags();
  std::string GetRawFormat();
  int GetPixelFormat();
  bool GetPalette(GdipPalette& palette);
  bool SetPalette(const GdipPalette& palette);
  bool GetThumbnail(int width, int height, GdipImage& target);
  int GetFrameCount(const std::string& dimension);
  int GetFrameDimensions(std::vector<std::string>& dimensions);
  bool SelectActiveFrame(const std::string& dimension, int index);
  bool RotateFlip(int kind);
  bool GetFrameDelays(std::vector<int>& delays);
  bool GetPropertyItem(uint32_t id, GdipPropertyItem& item);
  bool SetPropertyItem(const GdipPropertyItem& item);
  bool RemovePropertyItem(uint32_t id);
  int GetPropertyIdList(std::vector<uint32_t>& ids);

  // Pixel transfer with a caller's 32-bit ARGB buffer (stride in bytes, rows top to bottom).
  // A new 32-bit ARGB bitmap owning its pixels (transparent black).
  bool CreateBitmap(int width, int height);
  // A new bitmap holding a copy of the buffer's pixels.
  bool CreateFromPixels(const void* pixels, int stride, int width, int height);
  // Copies the bitmap's top-left width x height pixels into / out of the buffer; the area
  // must lie within the bitmap.
  bool ReadPixels(void* pixels, int stride, int width, int height);
  bool WritePixels(const void* pixels, int stride, int width, int height);

  // A 32-bit premultiplied ARGB bitmap over the caller's pixels, which drawing changes in
  // place: no copy is made, neither here nor by the renderer, which draws premultiplied
  // pixels as they are (for a straight ARGB bitmap it keeps a premultiplied copy). For opaque
  // pixels both forms are the same words. `owner` keeps the pixels alive until the bitmap goes.
  bool CreateOverPixels(std::shared_ptr<void> owner, void* pixels, int stride, int width, int height);
  // The pixels a bitmap made by CreateOverPixels draws into; null for any other bitmap.
  void* PixelsDrawnInto() const { return pixels_; }

 protected:
  void NativeChanged() override;

 private:
  std::shared_ptr<void> pixel_owner_;
  void* pixels_ = nullptr;
};

}  // namespace vantorel
