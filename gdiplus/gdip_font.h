#pragma once
// Font, font family and font collection wrappers. Style: the library's FontStyle bits (0
// regular, 1 bold, 2 italic, 4 underline, 8 strikeout); unit: 0 world, 2 pixel, 3 point.
#include <memory>
#include <string>
#include <vector>

#include "gdiplus/gdip_object.h"

namespace vantorel {

class GdipFontCollection;

class GdipFontFamily : public GdipObject {
 public:
  GdipFontFamily() : GdipObject(GdipKind::kFontFamily) {}
  // Going out of scope keeps the native family alive: a family is deleted explicitly.
  ~GdipFontFamily() override = default;
  bool Release() override { return Delete(); }

  bool Delete();
  // Null or an empty collection means the installed fonts.
  bool CreateFromName(const std::string& name, const GdipFontCollection* collection = nullptr);
  bool CreateFromNameWide(const std::u16string& name, const GdipFontCollection* collection = nullptr);
  bool GenericSansSerif();
  bool GenericSerif();
  bool GenericMonospace();
  bool Clone(GdipFontFamily& target);
  // The name in the default language (32 UTF-16 characters at most).
  std::string GetName();
  std::u16string GetNameWide();
  bool IsStyleAvailable(int style);
  int GetEmHeight(int style);
  int GetCellAscent(int style);
  int GetCellDescent(int style);
  int GetLineSpacing(int style);
};

class GdipFontCollection : public GdipObject {
 public:
  GdipFontCollection() : GdipObject(GdipKind::kFontCollection) {}
  ~GdipFontCollection() override = default;
  // No release operation: the wrapper only forgets the collection.
  bool Release() override {
    SetNative(nullptr);
    return false;
  }

  int GetFamilyCount();
  // Replaces the list with `wanted` family objects and fills those the library finds;
  // returns the number found. A wanted count below 1 sets GdipStatus 2 without a call.
  int GetFamilies(int wanted, std::vector<std::unique_ptr<GdipFontFamily>>& families);
};

class GdipFont : public GdipObject {
 public:
  GdipFont() : GdipObject(GdipKind::kFont) {}
  ~GdipFont() override { Delete(); }
  bool Release() override { return Delete(); }

  bool Delete();
  bool Create(const GdipFontFamily& family, float em_size, int style = 0, int unit = 0);
  // The desktop's default interface font (sans-serif, 11 pixels).
  bool CreateDefault();
  // Looks the family up among the installed fonts by name (UTF-8). A name that is not
  // installed leaves the font empty and GdipStatus at the font creation's status (2).
  bool CreateByName(const std::string& family_name, float em_size, int style = 0, int unit = 0);
  bool CreateByNameWide(const std::u16string& family_name, float em_size, int style = 0, int unit = 0);
  bool CreateFromDC(void* device_context);
  // There are no font handles here: the LOGFONT stands in for the handle's record.
  bool CreateFromDCFont(void* device_context, const GdipLogFontA* font = nullptr);
  bool CreateFromLogFontA(void* device_context, const GdipLogFontA* font = nullptr);
  bool CreateFromLogFontW(void* device_context, const GdipLogFontW* font = nullptr);
  bool Clone(GdipFont& target);
  bool GetLogFontA(const GdipObject& graphics, GdipLogFontA& font);
  bool GetLogFontW(const GdipObject& graphics, GdipLogFontW& font);
  bool GetFamily(GdipFontFamily& target);
  int GetStyle();
  float GetSize();
  int GetUnit();
  float GetHeight(const GdipObject& graphics);
  float GetHeightGivenDpi(float dpi);
};

}  // namespace vantorel
