/*
 * Keeps a registry of wrappers that hold a native object, so the shutdown can release what is
 * still alive in kind order and an image's graphics can go before the image. SetNative is the only
 * place the registry changes: a wrapper joins when it gains a native pointer and leaves when it
 * loses it. Also converts texts between UTF-8 and UTF-16, turning ill-formed input into U+FFFD.
 */
#include "gdiplus/gdip_object.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "gdiplus/gdip_flat_api.h"
#include "platform/text.h"

namespace vantorel {

namespace {

// Wrappers holding a native object, so that the shutdown and an image's release can find them.
std::unordered_set<GdipObject*>& LiveObjects() {
  static auto* live = new std::unordered_set<GdipObject*>();  // outlives the global wrappers
  return *live;
}

// Encodes one code point as 1 to 4 bytes, and callers pass at most U+10FFFF; for example, U+20AC
// gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // These are the values used when a sequence is rejected: one U+FFFD for the lead byte alone,
    // after which the scan resumes at the next byte.
    char32_t c = 0xFFFD;
    std::size_t length = 1;
    // The shape of the sequence from the shared scan; its value is checked here.
    const std::size_t shape = Utf8CharLength(text, i);
    if (lead < 0x80) {
      c = lead;
    } else if (shape > 1) {
      const std::size_t extra = shape - 1;
      // Only the low bits of the lead byte are kept, with masks 0x1F, 0x0F and 0x07 for 2-, 3- and
      // 4-byte sequences; for E2 82 AC the value goes 0x02, 0x82, 0x20AC.
      char32_t value = lead & (0x3Fu >> extra);
      for (std::size_t k = 1; k <= extra; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
      // Rejects overlong forms (C0 80 decodes to 0, below the minimum of 0x80), values past
      // U+10FFFF, and surrogates.
      if (value >= kMinimum[extra] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
        c = value;
        length = shape;
      }
    }
    // A code point above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
    // gives D83D then DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += length;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is the most needed, since a surrogate pair gives four bytes for two
  // units.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string Utf16ToUtf8(const char16_t* text) {
  if (!text) return {};
  return Utf16ToUtf8(std::u16string_view(text));
}

GdipObject::~GdipObject() {
  if (native_) LiveObjects().erase(this);
}

// Registry membership follows whether native_ is non-null; NativeChanged runs after native_ is
// updated and only when the pointer differs.
void GdipObject::SetNative(void* native) {
  if (native && !native_) LiveObjects().insert(this);
  if (!native && native_) LiveObjects().erase(this);
  const bool changed = native != native_;
  native_ = native;
  if (changed) NativeChanged();
}

void* GdipObject::AllocMemory(std::size_t size) { return flat::GdipAlloc(size); }
void GdipObject::FreeMemory(void* block) {
  if (block) flat::GdipFree(block);
}

void ReleaseAllDrawingObjects() {
  // Works on a copy because each Release erases from the set; the stable sort by GdipKind puts
  // graphics first and images last.
  std::vector<GdipObject*> live(LiveObjects().begin(), LiveObjects().end());
  std::stable_sort(live.begin(), live.end(),
                   [](const GdipObject* a, const GdipObject* b) { return a->Kind() < b->Kind(); });
  for (GdipObject* object : live) {
    // Skips any wrapper that an earlier Release has already taken out of the set.
    if (LiveObjects().count(object)) object->Release();
  }
}

void ReleaseGraphicsOnImage(void* image) {
  if (!image) return;
  // The objects are collected first, because Release erases from the set being walked.
  std::vector<GdipObject*> drawing_on;
  for (GdipObject* object : LiveObjects()) {
    if (object->Kind() == GdipKind::kGraphics && object->SourceImage() == image) drawing_on.push_back(object);
  }
  for (GdipObject* graphics : drawing_on) graphics->Release();
}

std::size_t LiveDrawingObjectCount() { return LiveObjects().size(); }

}  // namespace vantorel
