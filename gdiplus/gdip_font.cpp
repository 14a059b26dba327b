/*
 * Wraps native font families, font collections and fonts, handing the wrapped native and the
 * arguments to flat-API calls and recording each status in GdipStatus. A font is built from a
 * family, so the by-name and default creators make a temporary family, create the font from it,
 * delete the family, and then restore the font creation's status. When no collection native is
 * given, a name lookup is first checked against the known family names. A collection hands out
 * family natives that its family wrappers do not delete on their own.
 */
#include "gdiplus/gdip_font.h"

#include "gdiplus/font_names.h"
#include "gdiplus/gdip_flat_api.h"

namespace vantorel {

// ---- family ----------------------------------------------------------------------

bool GdipFontFamily::Delete() { return ReleaseWith(flat::GdipDeleteFontFamily); }
bool GdipFontFamily::CreateFromName(const std::string& name, const GdipFontCollection* collection) {
  return CreateFromNameWide(Utf8ToUtf16(name), collection);
}
// With no collection native, an unknown name is refused here. Any family the object held is
// released first, so a failed lookup leaves it empty with GdipStatus at kGdipFontFamilyNotFound.
bool GdipFontFamily::CreateFromNameWide(const std::u16string& name, const GdipFontCollection* collection) {
  // Among the installed fonts the library answers every name, through fontconfig's fallback;
  // a family that is neither installed nor mapped by the program is "not found", as in GDI+.
  if (!NativeOf(collection) && !FontFamilyKnown(Utf16ToUtf8(name))) {
    if (!IsEmpty()) Release();
    return Keep(kGdipFontFamilyNotFound);
  }
  // A known name, or any name given together with a collection native, goes to the library, which
  // decides the status.
  return Create(flat::GdipCreateFontFamilyFromName, name.c_str(), NativeOf(collection));
}
bool GdipFontFamily::GenericSansSerif() { return Create(flat::GdipGetGenericFontFamilySansSerif); }
bool GdipFontFamily::GenericSerif() { return Create(flat::GdipGetGenericFontFamilySerif); }
bool GdipFontFamily::GenericMonospace() { return Create(flat::GdipGetGenericFontFamilyMonospace); }
bool GdipFontFamily::Clone(GdipFontFamily& target) { return ToTarget(target, flat::GdipCloneFontFamily); }
std::u16string GdipFontFamily::GetNameWide() {
  // The zeroed buffer holds 32 UTF-16 characters plus a terminator. A failed call yields an empty
  // string.
  char16_t name[33] = {};
  if (!Call(flat::GdipGetFamilyName, name, static_cast<flat::LangId>(0))) return {};
  // Forcing the last slot to zero makes the string built next stop inside the buffer, even if the
  // library filled every slot.
  name[32] = 0;
  return name;
}
std::string GdipFontFamily::GetName() { return Utf16ToUtf8(GetNameWide()); }
bool GdipFontFamily::IsStyleAvailable(int style) { return Get<flat::Bool>(flat::GdipIsStyleAvailable, style) != 0; }
int GdipFontFamily::GetEmHeight(int style) { return Get<uint16_t>(flat::GdipGetEmHeight, style); }
int GdipFontFamily::GetCellAscent(int style) { return Get<uint16_t>(flat::GdipGetCellAscent, style); }
int GdipFontFamily::GetCellDescent(int style) { return Get<uint16_t>(flat::GdipGetCellDescent, style); }
int GdipFontFamily::GetLineSpacing(int style) { return Get<uint16_t>(flat::GdipGetLineSpacing, style); }

// ---- collection --------------------------------------------------------------------

int GdipFontCollection::GetFamilyCount() { return Get<int>(flat::GdipGetFontCollectionFamilyCount); }

int GdipFontCollection::GetFamilies(int wanted, std::vector<std::unique_ptr<GdipFontFamily>>& families) {
  if (wanted < 1) {
    Keep(kGdipInvalidParameter);
    return 0;
  }
  families.clear();  // the old objects go; their native families are not ours to delete
  for (int i = 0; i < wanted; ++i) families.push_back(std::make_unique<GdipFontFamily>());
  // The library writes up to `wanted` natives into this block and reports how many it wrote in
  // `found`.
  std::vector<void*> natives(static_cast<std::size_t>(wanted), nullptr);
  int found = 0;
  // After a failed call the list already holds `wanted` empty wrappers, and 0 is returned.
  if (!Call(flat::GdipGetFontCollectionFamilyList, wanted, natives.data(), &found)) return 0;
  // Clamping `found` to 0..wanted keeps the indexing inside both vectors. For example, wanted 5
  // and found 3 fills families 0 to 2 and leaves 3 and 4 as empty wrappers.
  if (found < 0) found = 0;
  if (found > wanted) found = wanted;
  for (int i = 0; i < found; ++i) families[static_cast<std::size_t>(i)]->SetNative(natives[static_cast<std::size_t>(i)]);
  return found;
}

// ---- font -------------------------------------------------------------------------

bool GdipFont::Delete() { return ReleaseWith(flat::GdipDeleteFont); }
bool GdipFont::Create(const GdipFontFamily& family, float em_size, int style, int unit) {
  return GdipObject::Create(flat::GdipCreateFont, family.GetNative(), em_size, style, unit);
}
bool GdipFont::CreateDefault() {
  GdipFontFamily family;
  if (!family.GenericSansSerif()) return false;
  // By the header's codes, style 0 and unit 2 give a regular 11-pixel sans-serif font.
  bool ok = Create(family, 11.0f, 0, 2);
  // The creation status is saved so that deleting the temporary family cannot replace it.
  int status = GdipStatus;
  family.Delete();
  return Keep(status) && ok;
}
bool GdipFont::CreateByName(const std::string& family_name, float em_size, int style, int unit) {
  return CreateByNameWide(Utf8ToUtf16(family_name), em_size, style, unit);
}
bool GdipFont::CreateByNameWide(const std::u16string& family_name, float em_size, int style, int unit) {
  GdipFontFamily family;
  {
    // The collection lives only in this block, and its Release merely forgets a native.
    GdipFontCollection installed;  // empty: the installed fonts
    // The lookup's result is ignored; only the font creation's status counts.
    family.CreateFromNameWide(family_name, &installed);
  }
  // An unknown name leaves the family null; the font creation then answers 2.
  GdipObject::Create(flat::GdipCreateFont, family.GetNative(), em_size, style, unit);
  int status = GdipStatus;
  family.Delete();  // never leave the temporary family behind
  // The result comes from the creation status alone, not from Create's bool or from the family
  // deletion.
  return Keep(status);
}
bool GdipFont::CreateFromDC(void* device_context) {
  return GdipObject::Create(flat::GdipCreateFontFromDC, device_context);
}
bool GdipFont::CreateFromDCFont(void* device_context, const GdipLogFontA* font) {
  return CreateFromLogFontA(device_context, font);
}
bool GdipFont::CreateFromLogFontA(void* device_context, const GdipLogFontA* font) {
  // A null record falls back to the device context's current font through CreateFromDC.
  // CreateFromDCFont arrives here unchanged.
  if (!font) return CreateFromDC(device_context);
  return GdipObject::Create(flat::GdipCreateFontFromLogfontA, device_context, font);
}
bool GdipFont::CreateFromLogFontW(void* device_context, const GdipLogFontW* font) {
  if (!font) return CreateFromDC(device_context);
  return GdipObject::Create(flat::GdipCreateFontFromLogfontW, device_context, font);
}
bool GdipFont::Clone(GdipFont& target) { return ToTarget(target, flat::GdipCloneFont); }
bool GdipFont::GetLogFontA(const GdipObject& graphics, GdipLogFontA& font) {
  return Call(flat::GdipGetLogFontA, graphics.GetNative(), &font);
}
bool GdipFont::GetLogFontW(const GdipObject& graphics, GdipLogFontW& font) {
  return Call(flat::GdipGetLogFontW, graphics.GetNative(), &font);
}
// The target receives a family native, which, like any family, is freed only by an explicit
// Delete.
bool GdipFont::GetFamily(GdipFontFamily& target) { return ToTarget(target, flat::GdipGetFamily); }
int GdipFont::GetStyle() { return Get<int>(flat::GdipGetFontStyle); }
float GdipFont::GetSize() { return Get<float>(flat::GdipGetFontSize); }
int GdipFont::GetUnit() { return Get<int>(flat::GdipGetFontUnit); }
float GdipFont::GetHeight(const GdipObject& graphics) { return Get<float>(flat::GdipGetFontHeight, graphics.GetNative()); }
float GdipFont::GetHeightGivenDpi(float dpi) { return Get<float>(flat::GdipGetFontHeightGivenDPI, dpi); }

}  // namespace vantorel
