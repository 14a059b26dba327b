#pragma once
// The common model of the drawing-object wrappers: each wrapper owns at most one native
// object of the drawing library and forwards its operations to the flat API. Every library
// call stores its status in GdipStatus; operations return true for status Ok, getters the
// value (0 on failure). Wrappers are not copyable: two owners of one native object would
// release it twice.
#include <cstddef>
#include <string>
#include <string_view>

#include "gdiplus/gdip_records.h"
#include "gdiplus/gdip_session.h"

namespace vantorel {

// Texts reach the library as UTF-16; ill-formed UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// A zero-terminated UTF-16 text (null gives "").
std::string Utf16ToUtf8(const char16_t* text);

// Kinds, in the order the shutdown releases what is still alive: graphics before the images
// they draw on, fonts before the library stops.
enum class GdipKind { kGraphics, kFont, kStringFormat, kPen, kBrush, kRegion, kFontFamily, kFontCollection, kImage };

class GdipObject {
 public:
  GdipObject(const GdipObject&) = delete;
  GdipObject& operator=(const GdipObject&) = delete;
  virtual ~GdipObject();

  void* GetNative() const { return native_; }
  // Takes a native pointer (null empties the wrapper) without releasing what it held.
  void SetNative(void* native);
  bool IsEmpty() const { return native_ == nullptr; }
  GdipKind Kind() const { return kind_; }

  // The class's release operation. An empty wrapper returns false and leaves GdipStatus as
  // it is; after the session has stopped the pointer is only forgotten.
  virtual bool Release() = 0;
  // The image a graphics object draws on (null for everything else).
  virtual void* SourceImage() const { return nullptr; }

  static void* AllocMemory(std::size_t size);
  static void FreeMemory(void* block);

 protected:
  explicit GdipObject(GdipKind kind) : kind_(kind) {}

  // Told whenever the native object changes (made, released, replaced).
  virtual void NativeChanged() {}

  static bool Keep(int status) {
    GdipStatus = status;
    return status == kGdipOk;
  }
  // An empty wrapper answers as the library would for a null handle, without calling it.
  template <typename Fn, typename... A>
  bool Call(const Fn& routine, A... args) {
    if (!native_) return Keep(kGdipInvalidParameter);
    return Keep(routine(native_, args...));
  }
  template <typename T, typename Fn, typename... A>
  T Get(const Fn& routine, A... args) {
    T value{};
    if (!Call(routine, args..., &value)) return T{};
    return value;
  }
  // Creating: what the wrapper held is released first, then the routine writes the new
  // native pointer, which the wrapper takes even when the status is not Ok.
  template <typename Fn, typename... A>
  bool Create(const Fn& routine, A... args) {
    if (native_) Release();
    void* created = nullptr;
    int status = routine(args..., &created);
    SetNative(created);
    return Keep(status);
  }
  // A routine that makes a native object of another wrapper (clone, family of a font, ...).
  template <typename Fn, typename... A>
  bool ToTarget(GdipObject& target, const Fn& routine, A... args) {
    if (!native_) return Keep(kGdipInvalidParameter);
    void* created = nullptr;
    int status = routine(native_, args..., &created);
    if (!target.IsEmpty()) target.Release();
    target.SetNative(created);
    return Keep(status);
  }
  template <typename Fn>
  bool ReleaseWith(const Fn& routine) {
    if (!native_) return false;
    if (GdipSessionStopped()) {
      SetNative(nullptr);
      return false;
    }
    int status = routine(native_);
    SetNative(nullptr);
    return Keep(status);
  }
  static void* NativeOf(const GdipObject* object) { return object ? object->native_ : nullptr; }

 private:
  void* native_ = nullptr;
  GdipKind kind_;
};

// Releases every wrapper that still holds a native object, graphics first, images last.
// Run by the session shutdown.
void ReleaseAllDrawingObjects();
// Releases the graphics objects drawing on an image, before the image goes.
void ReleaseGraphicsOnImage(void* image);
// Number of wrappers holding a native object (for the tests and the memory check).
std::size_t LiveDrawingObjectCount();

}  // namespace vantorel
