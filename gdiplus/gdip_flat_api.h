/*
 * Gives the layer typed, lazily bound access to the library's flat C entry points, and declares
 * the records those entry points read and write in place. Each VANTOREL_FLAT line defines an
 * inline Routine named exactly like the exported symbol. Calling a Routine resolves it through
 * BindOrRaise on first use and reuses the address afterwards, while Available probes through
 * TryBind. Handles travel as the opaque H, and statuses and enumeration values as plain int, so
 * only these prototypes keep each call's argument types in step with the library.
 */
#pragma once
// Prototypes of the library's flat API as the layer calls them, bound by name on first use.
// Native objects are opaque pointers; records use the 64-bit layouts. Internal to gdiplus/.
#include <cstddef>
#include <cstdint>

#include "gdiplus/gdip_records.h"
#include "gdiplus/gdip_session.h"

namespace vantorel::flat {

using H = void*;            // any native object (image, graphics, pen, matrix, path, ...)
using St = int;             // GpStatus
using Argb = uint32_t;
using Bool = int32_t;       // the library's BOOL
using LangId = uint16_t;

// Laid out as the library's 16-byte identifier: 4 + 2 + 2 + 8 bytes with no padding, so arrays of
// it and the Guid fields inside CodecInfo line up with the library's. The members start at zero,
// so a Guid declared as an out-parameter holds defined values before the library writes it.
struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0, data3 = 0;
  uint8_t data4[8] = {};
};

// The 24 bytes trace as follows: version at offset 0, then four bytes of padding so the pointer
// sits at 8, then the two 32-bit flags at 16 and 20. Reordering the members would move the flags,
// and the library would read the wrong words. By default the callback is null and both flags are
// zero.
struct StartupInput {  // 24 bytes on x86-64: the callback is pointer-sized
  uint32_t version = 0;
  void* debug_event_callback = nullptr;
  // Bool is a 32-bit integer, not C++ bool. A one-byte bool here would shift the next flag to
  // offset 17 and shrink the record.
  Bool suppress_background_thread = 0;
  Bool suppress_external_codecs = 0;
};

// Mirrors the library's codec record field for field: two Guids (32 bytes), five UTF-16 string
// pointers (40), four 32-bit counts (16) and two signature pointers (16), giving 104 bytes with no
// padding on x86-64. GdipGetImageEncoders and GdipGetImageDecoders fill a caller buffer whose byte
// size the matching Size routine reports, and that buffer is read as an array of this type, one
// element per codec counted. Unlike Guid, the pointer and count members have no initializers.
struct CodecInfo {
  Guid clsid;
  Guid format_id;
  const char16_t* codec_name;
  const char16_t* dll_name;
  const char16_t* format_description;
  const char16_t* filename_extension;
  const char16_t* mime_type;
  // sig_pattern and sig_mask are read together with these counts: each holds sig_count patterns of
  // sig_size bytes. A reader stays within sig_count * sig_size bytes of each.
  uint32_t flags, version, sig_count, sig_size;
  const uint8_t* sig_pattern;
  const uint8_t* sig_mask;
};

// One setting handed to a save. guid names the setting, type says how the library reads value, and
// number_of_values says how many items of that type value points at. The layout is 16 + 4 + 4
// bytes with the pointer at 24, so each parameter takes 32 bytes. The memory behind value is read
// during the save call, so it must stay alive until that routine returns.
struct EncoderParameter {
  Guid guid;
  uint32_t number_of_values;
  uint32_t type;
  void* value;
};
// A count followed by that many parameters. The one-element array is the C idiom for a
// variable-length tail. Because EncoderParameter holds a pointer, parameter starts at offset 8,
// not 4, so a block for n parameters takes 8 + 32 * n bytes: 40 for one, 72 for two. Indexing
// parameter beyond 0 means something only in such an enlarged block, like the one
// GdipGetEncoderParameterList fills once GdipGetEncoderParameterListSize has given its size.
struct EncoderParameters {
  uint32_t count;
  EncoderParameter parameter[1];
};

// One metadata entry of an image: an id, a 16-bit type code, and value pointing at length bytes.
// The layout is 4 + 4 + 2 bytes, then six bytes of padding, then value at 16, for 24 bytes in all.
// The buffer passed to GdipGetPropertyItem is sized by the number GdipGetPropertyItemSize reports,
// not by sizeof(PropertyItem).
struct PropertyItem {
  uint32_t id;
  uint32_t length;
  uint16_t type;
  void* value;
};

// Describes a locked pixel area in a 32-byte documented part (4 + 4 + 4 + 4 + 8 + 8).
// library_private follows at offset 32, which already meets its 8-byte alignment, so the record is
// 160 bytes. The record that GdipBitmapLockBits filled is the one handed back to
// GdipBitmapUnlockBits, since the library's lock state lives in it.
struct BitmapData {
  uint32_t width, height;
  // stride is the signed byte distance from one row's start to the next. For row y, x in a 32-bit
  // format, the pixel is at scan0 + y * stride + 4 * x. The stride may be larger than 4 * width,
  // so rows are never assumed to be packed.
  int32_t stride;
  int32_t pixel_format;
  void* scan0;
  uintptr_t reserved;
  // libgdiplus keeps its own lock state after the documented fields (palette, properties,
  // resolution, flags, the locked area) and writes it: room for it, with a margin.
  alignas(8) uint8_t library_private[128];
};

// Format codes passed as the int pixel format of GdipCreateBitmapFromScan0 and GdipBitmapLockBits,
// and compared against BitmapData::pixel_format. They are the library's own values and are used
// exactly as written.
inline constexpr int32_t kPixelFormat32bppArgb = 0x26200A;
inline constexpr int32_t kPixelFormat32bppPArgb = 0xE200B;
// The lock flags are bits. kLockRead | kLockWrite gives 3, for an area that is both read and
// written back, and GdipBitmapLockBits takes the result as its uint32_t flags.
inline constexpr uint32_t kLockRead = 1, kLockWrite = 2;

// Stream callbacks of the library's own stream routines (no user data: see the image code).
using GetHeaderFn = int (*)(uint8_t* buffer, int size);
using GetBytesFn = int (*)(uint8_t* buffer, int size, Bool peek);
using PutBytesFn = int (*)(uint8_t* buffer, int size);
using SeekFn = long (*)(int offset, int whence);
using CloseFn = void (*)();
using SizeFn = long (*)();

// Both look up a routine by its exported name. Routine calls BindOrRaise when the routine is about
// to be called, and TryBind when Available only asks whether the routine exists; TryBind yields
// null for an absent routine instead of raising. The name each receives is the pointer stored in
// the Routine, which the macro below always makes a string literal.
void* BindOrRaise(const char* routine);
void* TryBind(const char* routine);

// Only declared here: Routine is defined just for function types. Routine<St(H)> therefore selects
// the partial specialization below, and a non-function argument fails to compile as an incomplete
// type.
template <typename Sig>
class Routine;

// A routine of the library, looked up the first time it is called and kept afterwards.
template <typename R, typename... A>
class Routine<R(A...)> {
 public:
  // The constructor is constexpr, so each inline Routine below is constant-initialized. Its name
  // and null address are in place before any dynamic initializer runs, so a constructor of another
  // static object may call a routine without depending on initialization order. The name is kept
  // by pointer, not copied.
  constexpr explicit Routine(const char* name) : name_(name) {}
  // Converts the cached address to a pointer to exactly R(A...) and passes the arguments by value.
  // Because A is fixed by the prototype, arguments convert here: GdipDrawLine(g, pen, 1, 2, 3, 4)
  // hands the library four floats. The prototype must therefore match the library's definition in
  // count, order and width.
  R operator()(A... args) const { return reinterpret_cast<R (*)(A...)>(Address())(args...); }
  // For the routines the installed library may lack: looks up without a runtime error.
  bool Available() const {
    if (!address_) address_ = TryBind(name_);
    return address_ != nullptr;
  }

 private:
  // Every call of the routine passes through here. Only the first call looks the name up, or the
  // first call after an Available that found nothing.
  void* Address() const {
    if (!address_) address_ = BindOrRaise(name_);
    return address_;
  }
  const char* name_;
  // This is mutable because the binding happens inside const members: operator() and Available are
  // const, yet they must store the address they find. Null means the routine is not yet bound, or
  // that the last probe found nothing.
  mutable void* address_ = nullptr;
};

// #name turns the identifier into its own string, so each object's C++ name and the symbol it
// binds are the same text. For example, VANTOREL_FLAT(GdipFlush, St(H, int)) becomes inline
// Routine<St(H, int)> GdipFlush{"GdipFlush"};. Because the variable is inline, there is one object
// per program across every file that includes this header, so each routine is looked up at most
// once per process. A misspelled name still compiles and only fails when the routine is first
// called or probed.
#define VANTOREL_FLAT(name, sig) inline Routine<sig> name{#name};

// Session and memory.
VANTOREL_FLAT(GdiplusStartup, St(uintptr_t*, const StartupInput*, void*))
VANTOREL_FLAT(GdiplusShutdown, void(uintptr_t))
VANTOREL_FLAT(GdipAlloc, void*(size_t))
VANTOREL_FLAT(GdipFree, void(void*))

// Images.
VANTOREL_FLAT(GdipDisposeImage, St(H))
VANTOREL_FLAT(GdipLoadImageFromFile, St(const char16_t*, H*))
VANTOREL_FLAT(GdipLoadImageFromFileICM, St(const char16_t*, H*))
VANTOREL_FLAT(GdipLoadImageFromDelegate_linux, St(GetHeaderFn, GetBytesFn, PutBytesFn, SeekFn, CloseFn, SizeFn, H*))
VANTOREL_FLAT(GdipSaveImageToDelegate_linux,
              St(H, GetBytesFn, PutBytesFn, SeekFn, CloseFn, SizeFn, const Guid*, const EncoderParameters*))
VANTOREL_FLAT(GdipCloneImage, St(H, H*))
VANTOREL_FLAT(GdipGetEncoderParameterListSize, St(H, const Guid*, uint32_t*))
VANTOREL_FLAT(GdipGetEncoderParameterList, St(H, const Guid*, uint32_t, void*))
VANTOREL_FLAT(GdipSaveImageToFile, St(H, const char16_t*, const Guid*, const EncoderParameters*))
VANTOREL_FLAT(GdipSaveAdd, St(H, const EncoderParameters*))
VANTOREL_FLAT(GdipSaveAddImage, St(H, H, const EncoderParameters*))
VANTOREL_FLAT(GdipGetImageType, St(H, int*))
VANTOREL_FLAT(GdipGetImageDimension, St(H, float*, float*))
VANTOREL_FLAT(GdipGetImageBounds, St(H, GdipRectF*, int*))
VANTOREL_FLAT(GdipGetImageWidth, St(H, uint32_t*))
VANTOREL_FLAT(GdipGetImageHeight, St(H, uint32_t*))
VANTOREL_FLAT(GdipGetImageHorizontalResolution, St(H, float*))
VANTOREL_FLAT(GdipGetImageVerticalResolution, St(H, float*))
VANTOREL_FLAT(GdipGetImageFlags, St(H, uint32_t*))
VANTOREL_FLAT(GdipGetImageRawFormat, St(H, Guid*))
VANTOREL_FLAT(GdipGetImagePixelFormat, St(H, int*))
VANTOREL_FLAT(GdipGetImagePaletteSize, St(H, int*))
VANTOREL_FLAT(GdipGetImagePalette, St(H, void*, int))
VANTOREL_FLAT(GdipSetImagePalette, St(H, const void*))
VANTOREL_FLAT(GdipGetImageThumbnail, St(H, uint32_t, uint32_t, H*, void*, void*))
VANTOREL_FLAT(GdipImageGetFrameCount, St(H, const Guid*, uint32_t*))
VANTOREL_FLAT(GdipImageGetFrameDimensionsCount, St(H, uint32_t*))
VANTOREL_FLAT(GdipImageGetFrameDimensionsList, St(H, Guid*, uint32_t))
VANTOREL_FLAT(GdipImageSelectActiveFrame, St(H, const Guid*, uint32_t))
VANTOREL_FLAT(GdipImageRotateFlip, St(H, int))
VANTOREL_FLAT(GdipGetPropertyItemSize, St(H, uint32_t, uint32_t*))
VANTOREL_FLAT(GdipGetPropertyItem, St(H, uint32_t, uint32_t, void*))
VANTOREL_FLAT(GdipSetPropertyItem, St(H, const PropertyItem*))
VANTOREL_FLAT(GdipRemovePropertyItem, St(H, uint32_t))
VANTOREL_FLAT(GdipGetPropertyCount, St(H, uint32_t*))
VANTOREL_FLAT(GdipGetPropertyIdList, St(H, uint32_t, uint32_t*))
VANTOREL_FLAT(GdipGetImageEncodersSize, St(uint32_t*, uint32_t*))
VANTOREL_FLAT(GdipGetImageEncoders, St(uint32_t, uint32_t, void*))
VANTOREL_FLAT(GdipGetImageDecodersSize, St(uint32_t*, uint32_t*))
VANTOREL_FLAT(GdipGetImageDecoders, St(uint32_t, uint32_t, void*))
VANTOREL_FLAT(GdipCreateBitmapFromScan0, St(int, int, int, int, uint8_t*, H*))
VANTOREL_FLAT(GdipBitmapLockBits, St(H, const GdipRect*, uint32_t, int, BitmapData*))
VANTOREL_FLAT(GdipBitmapUnlockBits, St(H, BitmapData*))

// Graphics.
VANTOREL_FLAT(GdipDeleteGraphics, St(H))
VANTOREL_FLAT(GdipFlush, St(H, int))
VANTOREL_FLAT(GdipCreateFromHWND, St(void*, H*))
VANTOREL_FLAT(GdipCreateFromHWNDICM, St(void*, H*))
VANTOREL_FLAT(GdipCreateFromHDC, St(void*, H*))
VANTOREL_FLAT(GdipCreateFromHDC2, St(void*, void*, H*))
VANTOREL_FLAT(GdipGetImageGraphicsContext, St(H, H*))
VANTOREL_FLAT(GdipGetDC, St(H, void**))
VANTOREL_FLAT(GdipReleaseDC, St(H, void*))
VANTOREL_FLAT(GdipGetRenderingOrigin, St(H, int*, int*))
VANTOREL_FLAT(GdipSetRenderingOrigin, St(H, int, int))
VANTOREL_FLAT(GdipGetCompositingMode, St(H, int*))
VANTOREL_FLAT(GdipSetCompositingMode, St(H, int))
VANTOREL_FLAT(GdipGetCompositingQuality, St(H, int*))
VANTOREL_FLAT(GdipSetCompositingQuality, St(H, int))
VANTOREL_FLAT(GdipSetTextRenderingHint, St(H, int))
VANTOREL_FLAT(GdipGetTextRenderingHint, St(H, int*))
VANTOREL_FLAT(GdipSetTextContrast, St(H, uint32_t))
VANTOREL_FLAT(GdipGetTextContrast, St(H, uint32_t*))
VANTOREL_FLAT(GdipSetInterpolationMode, St(H, int))
VANTOREL_FLAT(GdipGetInterpolationMode, St(H, int*))
VANTOREL_FLAT(GdipSetSmoothingMode, St(H, int))
VANTOREL_FLAT(GdipGetSmoothingMode, St(H, int*))
VANTOREL_FLAT(GdipSetPixelOffsetMode, St(H, int))
VANTOREL_FLAT(GdipGetPixelOffsetMode, St(H, int*))
VANTOREL_FLAT(GdipSetWorldTransform, St(H, H))
VANTOREL_FLAT(GdipGetWorldTransform, St(H, H))
VANTOREL_FLAT(GdipResetWorldTransform, St(H))
VANTOREL_FLAT(GdipMultiplyWorldTransform, St(H, H, int))
VANTOREL_FLAT(GdipTranslateWorldTransform, St(H, float, float, int))
VANTOREL_FLAT(GdipScaleWorldTransform, St(H, float, float, int))
VANTOREL_FLAT(GdipRotateWorldTransform, St(H, float, int))
VANTOREL_FLAT(GdipSetPageUnit, St(H, int))
VANTOREL_FLAT(GdipGetPageUnit, St(H, int*))
VANTOREL_FLAT(GdipSetPageScale, St(H, float))
VANTOREL_FLAT(GdipGetPageScale, St(H, float*))
VANTOREL_FLAT(GdipGetDpiX, St(H, float*))
VANTOREL_FLAT(GdipGetDpiY, St(H, float*))
VANTOREL_FLAT(GdipTransformPoints, St(H, int, int, GdipPointF*, int))
VANTOREL_FLAT(GdipTransformPointsI, St(H, int, int, GdipPoint*, int))
VANTOREL_FLAT(GdipGetNearestColor, St(H, Argb*))
VANTOREL_FLAT(GdipDrawLine, St(H, H, float, float, float, float))
VANTOREL_FLAT(GdipDrawLineI, St(H, H, int, int, int, int))
VANTOREL_FLAT(GdipDrawLines, St(H, H, const GdipPointF*, int))
VANTOREL_FLAT(GdipDrawLinesI, St(H, H, const GdipPoint*, int))
VANTOREL_FLAT(GdipDrawArc, St(H, H, float, float, float, float, float, float))
VANTOREL_FLAT(GdipDrawArcI, St(H, H, int, int, int, int, float, float))
VANTOREL_FLAT(GdipDrawBezier, St(H, H, float, float, float, float, float, float, float, float))
VANTOREL_FLAT(GdipDrawBezierI, St(H, H, int, int, int, int, int, int, int, int))
VANTOREL_FLAT(GdipDrawBeziers, St(H, H, const GdipPointF*, int))
VANTOREL_FLAT(GdipDrawBeziersI, St(H, H, const GdipPoint*, int))
VANTOREL_FLAT(GdipDrawRectangle, St(H, H, float, float, float, float))
VANTOREL_FLAT(GdipDrawRectangleI, St(H, H, int, int, int, int))
VANTOREL_FLAT(GdipDrawRectangles, St(H, H, const GdipRectF*, int))
VANTOREL_FLAT(GdipDrawRectanglesI, St(H, H, const GdipRect*, int))
VANTOREL_FLAT(GdipDrawEllipse, St(H, H, float, float, float, float))
VANTOREL_FLAT(GdipDrawEllipseI, St(H, H, int, int, int, int))
VANTOREL_FLAT(GdipDrawPie, St(H, H, float, float, float, float, float, float))
VANTOREL_FLAT(GdipDrawPieI, St(H, H, int, int, int, int, float, float))
VANTOREL_FLAT(GdipDrawPolygon, St(H, H, const GdipPointF*, int))
VANTOREL_FLAT(GdipDrawPolygonI, St(H, H, const GdipPoint*, int))
VANTOREL_FLAT(GdipDrawPath, St(H, H, H))
VANTOREL_FLAT(GdipDrawCurve, St(H, H, const GdipPointF*, int))
VANTOREL_FLAT(GdipDrawCurveI, St(H, H, const GdipPoint*, int))
VANTOREL_FLAT(GdipDrawCurve2, St(H, H, const GdipPointF*, int, float))
VANTOREL_FLAT(GdipDrawCurve2I, St(H, H, const GdipPoint*, int, float))
VANTOREL_FLAT(GdipDrawCurve3, St(H, H, const GdipPointF*, int, int, int, float))
VANTOREL_FLAT(GdipDrawCurve3I, St(H, H, const GdipPoint*, int, int, int, float))
VANTOREL_FLAT(GdipDrawClosedCurve, St(H, H, const GdipPointF*, int))
VANTOREL_FLAT(GdipDrawClosedCurveI, St(H, H, const GdipPoint*, int))
VANTOREL_FLAT(GdipDrawClosedCurve2, St(H, H, const GdipPointF*, int, float))
VANTOREL_FLAT(GdipDrawClosedCurve2I, St(H, H, const GdipPoint*, int, float))
VANTOREL_FLAT(GdipGraphicsClear, St(H, Argb))
VANTOREL_FLAT(GdipFillRectangle, St(H, H, float, float, float, float))
VANTOREL_FLAT(GdipFillRectangleI, St(H, H, int, int, int, int))
VANTOREL_FLAT(GdipFillRectangles, St(H, H, const GdipRectF*, int))
VANTOREL_FLAT(GdipFillRectanglesI, St(H, H, const GdipRect*, int))
VANTOREL_FLAT(GdipFillPolygon, St(H, H, const GdipPointF*, int, int))
VANTOREL_FLAT(GdipFillPolygonI, St(H, H, const GdipPoint*, int, int))
VANTOREL_FLAT(GdipFillEllipse, St(H, H, float, float, float, float))
VANTOREL_FLAT(GdipFillEllipseI, St(H, H, int, int, int, int))
VANTOREL_FLAT(GdipFillPie, St(H, H, float, float, float, float, float, float))
VANTOREL_FLAT(GdipFillPieI, St(H, H, int, int, int, int, float, float))
VANTOREL_FLAT(GdipFillPath, St(H, H, H))
VANTOREL_FLAT(GdipFillClosedCurve, St(H, H, const GdipPointF*, int))
VANTOREL_FLAT(GdipFillClosedCurveI, St(H, H, const GdipPoint*, int))
VANTOREL_FLAT(GdipFillClosedCurve2, St(H, H, const GdipPointF*, int, float, int))
VANTOREL_FLAT(GdipFillClosedCurve2I, St(H, H, const GdipPoint*, int, float, int))
VANTOREL_FLAT(GdipFillRegion, St(H, H, H))
VANTOREL_FLAT(GdipDrawString, St(H, const char16_t*, int, H, const GdipRectF*, H, H))
VANTOREL_FLAT(GdipMeasureString, St(H, const char16_t*, int, H, const GdipRectF*, H, GdipRectF*, int*, int*))
VANTOREL_FLAT(GdipMeasureCharacterRanges, St(H, const char16_t*, int, H, const GdipRectF*, H, int, H*))
VANTOREL_FLAT(GdipDrawDriverString, St(H, const char16_t*, int, H, H, const GdipPointF*, int, H))
VANTOREL_FLAT(GdipDrawImage, St(H, H, float, float))
VANTOREL_FLAT(GdipDrawImageI, St(H, H, int, int))
VANTOREL_FLAT(GdipDrawCachedBitmap, St(H, H, int, int))
VANTOREL_FLAT(GdipDrawImagePoints, St(H, H, const GdipPointF*, int))
VANTOREL_FLAT(GdipDrawImagePointsI, St(H, H, const GdipPoint*, int))
VANTOREL_FLAT(GdipDrawImagePointRect, St(H, H, float, float, float, float, float, float, int))
VANTOREL_FLAT(GdipDrawImagePointRectI, St(H, H, int, int, int, int, int, int, int))
VANTOREL_FLAT(GdipDrawImageRectRect,
              St(H, H, float, float, float, float, float, float, float, float, int, H, void*, void*))
VANTOREL_FLAT(GdipDrawImageRectRectI, St(H, H, int, int, int, int, int, int, int, int, int, H, void*, void*))
VANTOREL_FLAT(GdipDrawImagePointsRect,
              St(H, H, const GdipPointF*, int, float, float, float, float, int, H, void*, void*))
VANTOREL_FLAT(GdipDrawImagePointsRectI, St(H, H, const GdipPoint*, int, int, int, int, int, int, H, void*, void*))
VANTOREL_FLAT(GdipEnumerateMetafileDestPoint, St(H, H, const GdipPointF*, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileDestPointI, St(H, H, const GdipPoint*, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileDestPoints, St(H, H, const GdipPointF*, int, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileDestPointsI, St(H, H, const GdipPoint*, int, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileDestRect, St(H, H, const GdipRectF*, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileDestRectI, St(H, H, const GdipRect*, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileSrcRectDestPoint,
              St(H, H, const GdipPointF*, const GdipRectF*, int, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileSrcRectDestPointI, St(H, H, const GdipPoint*, const GdipRect*, int, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileSrcRectDestPoints,
              St(H, H, const GdipPointF*, int, const GdipRectF*, int, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileSrcRectDestPointsI,
              St(H, H, const GdipPoint*, int, const GdipRect*, int, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileSrcRectDestRect, St(H, H, const GdipRectF*, const GdipRectF*, int, void*, void*, H))
VANTOREL_FLAT(GdipEnumerateMetafileSrcRectDestRectI, St(H, H, const GdipRect*, const GdipRect*, int, void*, void*, H))
VANTOREL_FLAT(GdipSetClipGraphics, St(H, H, int))
VANTOREL_FLAT(GdipSetClipPath, St(H, H, int))
VANTOREL_FLAT(GdipSetClipRect, St(H, float, float, float, float, int))
VANTOREL_FLAT(GdipSetClipRectI, St(H, int, int, int, int, int))
VANTOREL_FLAT(GdipSetClipRegion, St(H, H, int))
VANTOREL_FLAT(GdipSetClipHrgn, St(H, void*, int))
VANTOREL_FLAT(GdipResetClip, St(H))
VANTOREL_FLAT(GdipTranslateClip, St(H, float, float))
VANTOREL_FLAT(GdipTranslateClipI, St(H, int, int))
VANTOREL_FLAT(GdipGetClip, St(H, H))
VANTOREL_FLAT(GdipGetClipBounds, St(H, GdipRectF*))
VANTOREL_FLAT(GdipGetClipBoundsI, St(H, GdipRect*))
VANTOREL_FLAT(GdipGetVisibleClipBounds, St(H, GdipRectF*))
VANTOREL_FLAT(GdipGetVisibleClipBoundsI, St(H, GdipRect*))
VANTOREL_FLAT(GdipIsClipEmpty, St(H, Bool*))
VANTOREL_FLAT(GdipIsVisibleClipEmpty, St(H, Bool*))
VANTOREL_FLAT(GdipIsVisiblePoint, St(H, float, float, Bool*))
VANTOREL_FLAT(GdipIsVisiblePointI, St(H, int, int, Bool*))
VANTOREL_FLAT(GdipIsVisibleRect, St(H, float, float, float, float, Bool*))
VANTOREL_FLAT(GdipIsVisibleRectI, St(H, int, int, int, int, Bool*))
VANTOREL_FLAT(GdipSaveGraphics, St(H, uint32_t*))
VANTOREL_FLAT(GdipRestoreGraphics, St(H, uint32_t))
VANTOREL_FLAT(GdipBeginContainer, St(H, const GdipRectF*, const GdipRectF*, int, uint32_t*))
VANTOREL_FLAT(GdipBeginContainerI, St(H, const GdipRect*, const GdipRect*, int, uint32_t*))
VANTOREL_FLAT(GdipBeginContainer2, St(H, uint32_t*))
VANTOREL_FLAT(GdipEndContainer, St(H, uint32_t))
VANTOREL_FLAT(GdipComment, St(H, uint32_t, const uint8_t*))

// Pens.
VANTOREL_FLAT(GdipCreatePen1, St(Argb, float, int, H*))
VANTOREL_FLAT(GdipCreatePen2, St(H, float, int, H*))
VANTOREL_FLAT(GdipClonePen, St(H, H*))
VANTOREL_FLAT(GdipDeletePen, St(H))
VANTOREL_FLAT(GdipGetPenWidth, St(H, float*))
VANTOREL_FLAT(GdipSetPenWidth, St(H, float))
VANTOREL_FLAT(GdipGetPenUnit, St(H, int*))
VANTOREL_FLAT(GdipSetPenUnit, St(H, int))
VANTOREL_FLAT(GdipSetPenLineCap197819, St(H, int, int, int))
VANTOREL_FLAT(GdipSetPenStartCap, St(H, int))
VANTOREL_FLAT(GdipSetPenEndCap, St(H, int))
VANTOREL_FLAT(GdipSetPenDashCap197819, St(H, int))
VANTOREL_FLAT(GdipGetPenStartCap, St(H, int*))
VANTOREL_FLAT(GdipGetPenEndCap, St(H, int*))
VANTOREL_FLAT(GdipGetPenDashCap197819, St(H, int*))
VANTOREL_FLAT(GdipSetPenLineJoin, St(H, int))
VANTOREL_FLAT(GdipGetPenLineJoin, St(H, int*))
VANTOREL_FLAT(GdipSetPenCustomStartCap, St(H, H))
VANTOREL_FLAT(GdipGetPenCustomStartCap, St(H, H*))
VANTOREL_FLAT(GdipSetPenCustomEndCap, St(H, H))
VANTOREL_FLAT(GdipGetPenCustomEndCap, St(H, H*))
VANTOREL_FLAT(GdipSetPenMiterLimit, St(H, float))
VANTOREL_FLAT(GdipGetPenMiterLimit, St(H, float*))
VANTOREL_FLAT(GdipSetPenMode, St(H, int))
VANTOREL_FLAT(GdipGetPenMode, St(H, int*))
VANTOREL_FLAT(GdipSetPenTransform, St(H, H))
VANTOREL_FLAT(GdipGetPenTransform, St(H, H))
VANTOREL_FLAT(GdipResetPenTransform, St(H))
VANTOREL_FLAT(GdipMultiplyPenTransform, St(H, H, int))
VANTOREL_FLAT(GdipRotatePenTransform, St(H, float, int))
VANTOREL_FLAT(GdipScalePenTransform, St(H, float, float, int))
VANTOREL_FLAT(GdipTranslatePenTransform, St(H, float, float, int))
VANTOREL_FLAT(GdipGetPenColor, St(H, Argb*))
VANTOREL_FLAT(GdipSetPenColor, St(H, Argb))
VANTOREL_FLAT(GdipSetPenBrushFill, St(H, H))
VANTOREL_FLAT(GdipGetPenBrushFill, St(H, H*))
VANTOREL_FLAT(GdipGetPenFillType, St(H, int*))
VANTOREL_FLAT(GdipSetPenDashStyle, St(H, int))
VANTOREL_FLAT(GdipGetPenDashStyle, St(H, int*))
VANTOREL_FLAT(GdipGetPenDashOffset, St(H, float*))
VANTOREL_FLAT(GdipSetPenDashOffset, St(H, float))
VANTOREL_FLAT(GdipGetPenDashCount, St(H, int*))
VANTOREL_FLAT(GdipGetPenDashArray, St(H, float*, int))
VANTOREL_FLAT(GdipSetPenDashArray, St(H, const float*, int))
VANTOREL_FLAT(GdipSetPenCompoundArray, St(H, const float*, int))
VANTOREL_FLAT(GdipGetPenCompoundCount, St(H, int*))
VANTOREL_FLAT(GdipGetPenCompoundArray, St(H, float*, int))

// Brushes.
VANTOREL_FLAT(GdipCreateSolidFill, St(Argb, H*))
VANTOREL_FLAT(GdipSetSolidFillColor, St(H, Argb))
VANTOREL_FLAT(GdipGetSolidFillColor, St(H, Argb*))
VANTOREL_FLAT(GdipCloneBrush, St(H, H*))
VANTOREL_FLAT(GdipGetBrushType, St(H, int*))
VANTOREL_FLAT(GdipDeleteBrush, St(H))

// String formats.
VANTOREL_FLAT(GdipCreateStringFormat, St(int, LangId, H*))
VANTOREL_FLAT(GdipStringFormatGetGenericDefault, St(H*))
VANTOREL_FLAT(GdipStringFormatGetGenericTypographic, St(H*))
VANTOREL_FLAT(GdipCloneStringFormat, St(H, H*))
VANTOREL_FLAT(GdipDeleteStringFormat, St(H))
VANTOREL_FLAT(GdipSetStringFormatFlags, St(H, int))
VANTOREL_FLAT(GdipGetStringFormatFlags, St(H, int*))
VANTOREL_FLAT(GdipSetStringFormatAlign, St(H, int))
VANTOREL_FLAT(GdipGetStringFormatAlign, St(H, int*))
VANTOREL_FLAT(GdipSetStringFormatLineAlign, St(H, int))
VANTOREL_FLAT(GdipGetStringFormatLineAlign, St(H, int*))
VANTOREL_FLAT(GdipSetStringFormatTrimming, St(H, int))
VANTOREL_FLAT(GdipGetStringFormatTrimming, St(H, int*))
VANTOREL_FLAT(GdipSetStringFormatHotkeyPrefix, St(H, int))
VANTOREL_FLAT(GdipGetStringFormatHotkeyPrefix, St(H, int*))
VANTOREL_FLAT(GdipSetStringFormatTabStops, St(H, float, int, const float*))
VANTOREL_FLAT(GdipGetStringFormatTabStopCount, St(H, int*))
VANTOREL_FLAT(GdipGetStringFormatTabStops, St(H, int, float*, float*))
VANTOREL_FLAT(GdipSetStringFormatDigitSubstitution, St(H, LangId, int))
VANTOREL_FLAT(GdipGetStringFormatDigitSubstitution, St(H, LangId*, int*))
VANTOREL_FLAT(GdipSetStringFormatMeasurableCharacterRanges, St(H, int, const GdipCharacterRange*))
VANTOREL_FLAT(GdipGetStringFormatMeasurableCharacterRangeCount, St(H, int*))

// Fonts, families, collections.
VANTOREL_FLAT(GdipCreateFont, St(H, float, int, int, H*))
VANTOREL_FLAT(GdipDeleteFont, St(H))
VANTOREL_FLAT(GdipCreateFontFromDC, St(void*, H*))
VANTOREL_FLAT(GdipCreateFontFromLogfontA, St(void*, const GdipLogFontA*, H*))
VANTOREL_FLAT(GdipCreateFontFromLogfontW, St(void*, const GdipLogFontW*, H*))
VANTOREL_FLAT(GdipCloneFont, St(H, H*))
VANTOREL_FLAT(GdipGetLogFontA, St(H, H, GdipLogFontA*))
VANTOREL_FLAT(GdipGetLogFontW, St(H, H, GdipLogFontW*))
VANTOREL_FLAT(GdipGetFamily, St(H, H*))
VANTOREL_FLAT(GdipGetFontStyle, St(H, int*))
VANTOREL_FLAT(GdipGetFontSize, St(H, float*))
VANTOREL_FLAT(GdipGetFontUnit, St(H, int*))
VANTOREL_FLAT(GdipGetFontHeight, St(H, H, float*))
VANTOREL_FLAT(GdipGetFontHeightGivenDPI, St(H, float, float*))
VANTOREL_FLAT(GdipCreateFontFamilyFromName, St(const char16_t*, H, H*))
VANTOREL_FLAT(GdipDeleteFontFamily, St(H))
VANTOREL_FLAT(GdipGetGenericFontFamilySansSerif, St(H*))
VANTOREL_FLAT(GdipGetGenericFontFamilySerif, St(H*))
VANTOREL_FLAT(GdipGetGenericFontFamilyMonospace, St(H*))
VANTOREL_FLAT(GdipCloneFontFamily, St(H, H*))
VANTOREL_FLAT(GdipGetFamilyName, St(H, char16_t*, LangId))
VANTOREL_FLAT(GdipIsStyleAvailable, St(H, int, Bool*))
VANTOREL_FLAT(GdipGetEmHeight, St(H, int, uint16_t*))
VANTOREL_FLAT(GdipGetCellAscent, St(H, int, uint16_t*))
VANTOREL_FLAT(GdipGetCellDescent, St(H, int, uint16_t*))
VANTOREL_FLAT(GdipGetLineSpacing, St(H, int, uint16_t*))
VANTOREL_FLAT(GdipGetFontCollectionFamilyCount, St(H, int*))
VANTOREL_FLAT(GdipGetFontCollectionFamilyList, St(H, int, H*, int*))

// Regions.
VANTOREL_FLAT(GdipCreateRegion, St(H*))
VANTOREL_FLAT(GdipCreateRegionRect, St(const GdipRectF*, H*))
VANTOREL_FLAT(GdipCreateRegionRectI, St(const GdipRect*, H*))
VANTOREL_FLAT(GdipCreateRegionPath, St(H, H*))
VANTOREL_FLAT(GdipCreateRegionHrgn, St(void*, H*))
VANTOREL_FLAT(GdipCreateRegionRgnData, St(const uint8_t*, int, H*))
VANTOREL_FLAT(GdipCloneRegion, St(H, H*))
VANTOREL_FLAT(GdipDeleteRegion, St(H))
VANTOREL_FLAT(GdipSetInfinite, St(H))
VANTOREL_FLAT(GdipSetEmpty, St(H))
VANTOREL_FLAT(GdipCombineRegionRect, St(H, const GdipRectF*, int))
VANTOREL_FLAT(GdipCombineRegionRectI, St(H, const GdipRect*, int))
VANTOREL_FLAT(GdipCombineRegionRegion, St(H, H, int))
VANTOREL_FLAT(GdipCombineRegionPath, St(H, H, int))
VANTOREL_FLAT(GdipTranslateRegion, St(H, float, float))
VANTOREL_FLAT(GdipTranslateRegionI, St(H, int, int))
VANTOREL_FLAT(GdipTransformRegion, St(H, H))
VANTOREL_FLAT(GdipGetRegionBounds, St(H, H, GdipRectF*))
VANTOREL_FLAT(GdipGetRegionBoundsI, St(H, H, GdipRect*))
VANTOREL_FLAT(GdipGetRegionDataSize, St(H, uint32_t*))
VANTOREL_FLAT(GdipGetRegionData, St(H, uint8_t*, uint32_t, uint32_t*))
VANTOREL_FLAT(GdipGetRegionHRgn, St(H, H, void**))
VANTOREL_FLAT(GdipIsEmptyRegion, St(H, H, Bool*))
VANTOREL_FLAT(GdipIsInfiniteRegion, St(H, H, Bool*))
VANTOREL_FLAT(GdipIsEqualRegion, St(H, H, H, Bool*))
VANTOREL_FLAT(GdipIsVisibleRegionPoint, St(H, float, float, H, Bool*))
VANTOREL_FLAT(GdipIsVisibleRegionPointI, St(H, int, int, H, Bool*))
VANTOREL_FLAT(GdipIsVisibleRegionRect, St(H, float, float, float, float, H, Bool*))
VANTOREL_FLAT(GdipIsVisibleRegionRectI, St(H, int, int, int, int, H, Bool*))
VANTOREL_FLAT(GdipGetRegionScansCount, St(H, uint32_t*, H))
VANTOREL_FLAT(GdipGetRegionScans, St(H, GdipRectF*, int*, H))
VANTOREL_FLAT(GdipGetRegionScansI, St(H, GdipRect*, int*, H))

#undef VANTOREL_FLAT

}  // namespace vantorel::flat
