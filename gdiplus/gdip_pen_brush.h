#pragma once
// Pen, solid brush and string format wrappers. Colours are ARGB 0xAARRGGBB, widths floats in
// the pen's unit, caps, joins, dash styles and units the library's enumeration values.
#include <cstdint>
#include <vector>

#include "gdiplus/gdip_object.h"

namespace vantorel {

// The library's enumeration values the drawers use.
inline constexpr int kGdipUnitWorld = 0;
inline constexpr int kGdipUnitPixel = 2;
inline constexpr int kGdipLineJoinRound = 2;
inline constexpr int kGdipLineCapRound = 2;
inline constexpr int kGdipDashStyleDot = 2;

class GdipPen : public GdipObject {
 public:
  GdipPen() : GdipObject(GdipKind::kPen) {}
  ~GdipPen() override { Delete(); }
  bool Release() override { return Delete(); }

  // Deletes the pen, then the copy of the brush it was filled with.
  bool Delete();
  bool Create(uint32_t argb, float width, int unit = kGdipUnitWorld);
  bool CreateFromBrush(const GdipObject& brush, float width, int unit = kGdipUnitWorld);
  bool Clone(GdipPen& target);
  float GetWidth();
  bool SetWidth(float width);
  int GetUnit();
  bool SetUnit(int unit);
  bool SetLineCap(int start_cap, int end_cap, int dash_cap);
  bool SetStartCap(int cap);
  bool SetEndCap(int cap);
  bool SetDashCap(int cap);
  int GetStartCap();
  int GetEndCap();
  int GetDashCap();
  bool SetLineJoin(int join);
  int GetLineJoin();
  // Custom caps and matrices have no wrapper class of their own: any wrapper whose native
  // pointer is such an object will do.
  bool SetCustomStartCap(const GdipObject& cap);
  bool GetCustomStartCap(GdipObject& target);
  bool SetCustomEndCap(const GdipObject& cap);
  bool GetCustomEndCap(GdipObject& target);
  bool SetMiterLimit(float limit);
  float GetMiterLimit();
  bool SetAlignment(int alignment);
  int GetAlignment();
  bool SetTransform(const GdipObject& matrix);
  bool GetTransform(GdipObject& matrix);
  bool ResetTransform();
  bool MultiplyTransform(const GdipObject& matrix, int order);
  bool RotateTransform(float angle, int order = 0);
  bool RotateTransformAt(float angle, GdipPointF centre, int order = 0);
  bool ScaleTransform(float sx, float sy, int order = 0);
  bool ScaleTransformAt(float sx, float sy, GdipPointF centre, int order = 0);
  bool TranslateTransform(float dx, float dy, int order = 0);
  uint32_t GetColour();
  bool SetColour(uint32_t argb);
  // The pen fills with a copy of `brush`, which it owns (GDI+ copies the brush; libgdiplus
  // would keep a pointer to the caller's brush, which may go first).
  bool SetBrushFill(const GdipObject& brush);
  bool GetBrushFill(GdipObject& target);
  int GetFillType();
  bool SetDashStyle(int style);
  int GetDashStyle();
  float GetDashOffset();
  bool SetDashOffset(float offset);
  // Fills the list and returns the count (0 when the count cannot be read).
  int GetDashArray(std::vector<float>& dashes);
  bool SetDashArray(const std::vector<float>& dashes);
  bool SetCompoundArray(const std::vector<float>& values);
  int GetCompoundArray(std::vector<float>& values);

 private:
  // Deletes the brush copy the pen no longer points at.
  void DropFill(void* fill);
  void* fill_ = nullptr;  // the pen's own copy of its fill brush
};

class GdipSolidBrush : public GdipObject {
 public:
  GdipSolidBrush() : GdipObject(GdipKind::kBrush) {}
  ~GdipSolidBrush() override { Delete(); }
  bool Release() override { return Delete(); }

  bool Delete();
  bool Clone(GdipSolidBrush& target);
  int GetType();
  bool Create(uint32_t argb);
  // On an empty brush the library answers 2 (invalid parameter).
  bool SetColour(uint32_t argb);
  uint32_t GetColour();
};

class GdipStringFormat : public GdipObject {
 public:
  GdipStringFormat() : GdipObject(GdipKind::kStringFormat) {}
  ~GdipStringFormat() override { Delete(); }
  bool Release() override { return Delete(); }

  // Does nothing for a format object that never received a format.
  bool Delete();
  bool Create(int format_flags, int language = 0);
  bool GenericDefault();
  bool GenericTypographic();
  bool Clone(GdipStringFormat& target);
  bool SetFlags(int flags);
  int GetFlags();
  bool SetAlign(int align);
  int GetAlign();
  bool SetLineAlign(int align);
  int GetLineAlign();
  bool SetTrimming(int trimming);
  int GetTrimming();
  bool SetHotkeyPrefix(int prefix);
  int GetHotkeyPrefix();
  bool SetTabStops(float first_tab_offset, const std::vector<float>& tab_stops);
  // Returns the count (0 on failure).
  int GetTabStops(float& first_tab_offset, std::vector<float>& tab_stops);
  bool SetDigitSubstitution(int language, int substitution);
  bool GetDigitSubstitution(int& language, int& substitution);
  bool SetMeasurableCharacterRanges(const std::vector<GdipCharacterRange>& ranges);
  int GetMeasurableCharacterRangeCount();

 private:
  bool shared_ = false;  // the library's generic format, which is not ours to delete
};

}  // namespace vantorel
