#include "gdiplus/gdip_object.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "gdiplus/gdip_flat_api.h"

namespace vantorel {

namespace {

// Wrappers holding a native object, so that the shutdown and an image's release can find them.
std::unordered_set<GdipObject*>& LiveObjects() {
  static auto* live = new std::unordered_set<GdipObject*>();  // outlives the global wrappers
  return *live;
}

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
    char32_t c = 0xFFFD;
    std::size_t length = 1;
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
      c = lead;
    } else if (extra > 0 && i + static_cast<std::size_t>(extra) < text.size()) {
      char32_t value = lead & (0x3F >> extra);
      bool ok = true;
      for (int k = 1; ok && k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        ok = (next & 0xC0) == 0x80;
        value = (value << 6) | (next & 0x3F);
      }
      static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
      if (ok && value >= kMinimum[extra] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
        c = value;
        length = static_cast<std::size_t>(extra) + 1;
      }
    }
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
  std::vector<GdipObject*> live(LiveObjects().begin(), LiveObjects().end());
  std::stable_sort(live.begin(), live.end(),
                   [](const GdipObject* a, const GdipObject* b) { return a->Kind() < b->Kind(); });
  for (GdipObject* object : live) {
    if (LiveObjects().count(object)) object->Release();
  }
}

void ReleaseGraphicsOnImage(void* image) {
  if (!image) return;
  std::vector<GdipObject*> drawing_on;
  for (GdipObject* object : LiveObjects()) {
    if (object->Kind() == GdipKind::kGraphics && object->SourceImage() == image) drawing_on.push_back(object);
  }
  for (GdipObject* graphics : drawing_on) graphics->Release();
}

std::size_t LiveDrawingObjectCount() { return LiveObjects().size(); }

}  // namespace vantorel
