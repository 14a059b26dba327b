/*
 * Pen, solid brush and string format wrappers, where each method forwards to one flat routine
 * through GdipObject's Call, Get, Create, ToTarget or ReleaseWith, so every status lands in
 * GdipStatus and an empty wrapper answers invalid parameter without calling the library. The pen
 * owns a cloned fill brush in fill_: SetBrushFill makes it, Delete frees it after the pen, and
 * Clone gives the copy a clone of its own. A string format records in shared_ whether it holds the
 * library's generic format, which Delete only forgets.
 */
#include "gdiplus/gdip_pen_brush.h"

#include "gdiplus/gdip_flat_api.h"

namespace vantorel {

// ---- pen ----------------------------------------------------------------------

bool GdipPen::Delete() {
  // The pen goes first: it may still point at its fill.
  const bool deleted = ReleaseWith(flat::GdipDeletePen);
  // Runs even when the pen's delete failed, and fill_ is cleared so that a second Delete frees
  // nothing.
  DropFill(fill_);
  fill_ = nullptr;
  return deleted;
}

void GdipPen::DropFill(void* fill) {
  // After the session stopped there is nothing left to delete; no status is kept.
  if (fill && !GdipSessionStopped()) flat::GdipDeleteBrush(fill);
}
bool GdipPen::Create(uint32_t argb, float width, int unit) { return GdipObject::Create(flat::GdipCreatePen1, argb, width, unit); }
bool GdipPen::CreateFromBrush(const GdipObject& brush, float width, int unit) {
  // Passes the caller's brush straight to the library; fill_ is not set here, so Delete frees no
  // brush for this pen.
  return GdipObject::Create(flat::GdipCreatePen2, brush.GetNative(), width, unit);
}
bool GdipPen::Clone(GdipPen& target) {
  // When target held a pen, ToTarget has already deleted it along with its fill, so target.fill_
  // is null from here on.
  if (!ToTarget(target, flat::GdipClonePen)) return false;
  // The library's copy points at this pen's fill: it gets a fill copy of its own.
  if (!fill_) return true;
  // This pen's fill is lent to a temporary wrapper only for the call; emptying that wrapper again
  // before it leaves scope stops its destructor from deleting fill_.
  GdipSolidBrush fill;
  fill.SetNative(fill_);
  const bool ok = target.SetBrushFill(fill);
  fill.SetNative(nullptr);
  return ok;
}
float GdipPen::GetWidth() { return Get<float>(flat::GdipGetPenWidth); }
bool GdipPen::SetWidth(float width) { return Call(flat::GdipSetPenWidth, width); }
int GdipPen::GetUnit() { return Get<int>(flat::GdipGetPenUnit); }
bool GdipPen::SetUnit(int unit) { return Call(flat::GdipSetPenUnit, unit); }
bool GdipPen::SetLineCap(int start_cap, int end_cap, int dash_cap) {
  return Call(flat::GdipSetPenLineCap197819, start_cap, end_cap, dash_cap);
}
bool GdipPen::SetStartCap(int cap) { return Call(flat::GdipSetPenStartCap, cap); }
bool GdipPen::SetEndCap(int cap) { return Call(flat::GdipSetPenEndCap, cap); }
bool GdipPen::SetDashCap(int cap) { return Call(flat::GdipSetPenDashCap197819, cap); }
int GdipPen::GetStartCap() { return Get<int>(flat::GdipGetPenStartCap); }
int GdipPen::GetEndCap() { return Get<int>(flat::GdipGetPenEndCap); }
int GdipPen::GetDashCap() { return Get<int>(flat::GdipGetPenDashCap197819); }
bool GdipPen::SetLineJoin(int join) { return Call(flat::GdipSetPenLineJoin, join); }
int GdipPen::GetLineJoin() { return Get<int>(flat::GdipGetPenLineJoin); }
bool GdipPen::SetCustomStartCap(const GdipObject& cap) { return Call(flat::GdipSetPenCustomStartCap, cap.GetNative()); }
bool GdipPen::GetCustomStartCap(GdipObject& target) { return ToTarget(target, flat::GdipGetPenCustomStartCap); }
bool GdipPen::SetCustomEndCap(const GdipObject& cap) { return Call(flat::GdipSetPenCustomEndCap, cap.GetNative()); }
bool GdipPen::GetCustomEndCap(GdipObject& target) { return ToTarget(target, flat::GdipGetPenCustomEndCap); }
bool GdipPen::SetMiterLimit(float limit) { return Call(flat::GdipSetPenMiterLimit, limit); }
float GdipPen::GetMiterLimit() { return Get<float>(flat::GdipGetPenMiterLimit); }
bool GdipPen::SetAlignment(int alignment) { return Call(flat::GdipSetPenMode, alignment); }
int GdipPen::GetAlignment() { return Get<int>(flat::GdipGetPenMode); }
bool GdipPen::SetTransform(const GdipObject& matrix) { return Call(flat::GdipSetPenTransform, matrix.GetNative()); }
// Copies the pen's transform into a matrix the caller already made; no new native object is
// created.
bool GdipPen::GetTransform(GdipObject& matrix) { return Call(flat::GdipGetPenTransform, matrix.GetNative()); }
bool GdipPen::ResetTransform() { return Call(flat::GdipResetPenTransform); }
bool GdipPen::MultiplyTransform(const GdipObject& matrix, int order) {
  return Call(flat::GdipMultiplyPenTransform, matrix.GetNative(), order);
}
bool GdipPen::RotateTransform(float angle, int order) { return Call(flat::GdipRotatePenTransform, angle, order); }
bool GdipPen::ScaleTransform(float sx, float sy, int order) { return Call(flat::GdipScalePenTransform, sx, sy, order); }
bool GdipPen::TranslateTransform(float dx, float dy, int order) {
  return Call(flat::GdipTranslatePenTransform, dx, dy, order);
}
// About a point: appended, move the centre to the origin, transform, move back; prepended,
// the same steps in the opposite order. The result is that of the last call.
bool GdipPen::RotateTransformAt(float angle, GdipPointF centre, int order) {
  // With order 1 the steps are appended, so the move to the origin must come first; with 0 they
  // are prepended, which flips the signs instead. For centre (10, 20) appended: translate (-10,
  // -20), rotate, then translate (10, 20).
  float sign = order == 1 ? -1.0f : 1.0f;
  TranslateTransform(sign * centre.x, sign * centre.y, order);
  RotateTransform(angle, order);
  return TranslateTransform(-sign * centre.x, -sign * centre.y, order);
}
bool GdipPen::ScaleTransformAt(float sx, float sy, GdipPointF centre, int order) {
  float sign = order == 1 ? -1.0f : 1.0f;
  TranslateTransform(sign * centre.x, sign * centre.y, order);
  ScaleTransform(sx, sy, order);
  return TranslateTransform(-sign * centre.x, -sign * centre.y, order);
}
uint32_t GdipPen::GetColour() { return Get<uint32_t>(flat::GdipGetPenColor); }
bool GdipPen::SetColour(uint32_t argb) { return Call(flat::GdipSetPenColor, argb); }
bool GdipPen::SetBrushFill(const GdipObject& brush) {
  // No copy is made and fill_ is left untouched.
  if (IsEmpty() || brush.IsEmpty()) return Call(flat::GdipSetPenBrushFill, brush.GetNative());  // the library's answer
  void* copy = nullptr;
  if (!Keep(flat::GdipCloneBrush(brush.GetNative(), &copy))) return false;
  // On failure the clone is freed and the old fill stays, since the pen still points at it.
  if (!Call(flat::GdipSetPenBrushFill, copy)) {
    DropFill(copy);
    return false;
  }
  DropFill(fill_);  // the pen points at the new copy now
  fill_ = copy;
  return true;
}
bool GdipPen::GetBrushFill(GdipObject& target) { return ToTarget(target, flat::GdipGetPenBrushFill); }
int GdipPen::GetFillType() { return Get<int>(flat::GdipGetPenFillType); }
bool GdipPen::SetDashStyle(int style) { return Call(flat::GdipSetPenDashStyle, style); }
int GdipPen::GetDashStyle() { return Get<int>(flat::GdipGetPenDashStyle); }
float GdipPen::GetDashOffset() { return Get<float>(flat::GdipGetPenDashOffset); }
bool GdipPen::SetDashOffset(float offset) { return Call(flat::GdipSetPenDashOffset, offset); }
int GdipPen::GetDashArray(std::vector<float>& dashes) {
  // The count is read first to size the buffer; on a zero count or any failure, dashes keeps its
  // old contents and 0 is returned.
  int count = Get<int>(flat::GdipGetPenDashCount);
  if (count <= 0) return 0;
  std::vector<float> values(static_cast<std::size_t>(count));
  if (!Call(flat::GdipGetPenDashArray, values.data(), count)) return 0;
  dashes = std::move(values);
  return count;
}
bool GdipPen::SetDashArray(const std::vector<float>& dashes) {
  // An empty list is sent as null with count 0, leaving it to the library whether that is
  // accepted.
  return Call(flat::GdipSetPenDashArray, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()));
}
bool GdipPen::SetCompoundArray(const std::vector<float>& values) {
  return Call(flat::GdipSetPenCompoundArray, values.empty() ? nullptr : values.data(), static_cast<int>(values.size()));
}
int GdipPen::GetCompoundArray(std::vector<float>& values) {
  // Uses the same count-then-array read as GetDashArray.
  int count = Get<int>(flat::GdipGetPenCompoundCount);
  if (count <= 0) return 0;
  std::vector<float> read(static_cast<std::size_t>(count));
  if (!Call(flat::GdipGetPenCompoundArray, read.data(), count)) return 0;
  values = std::move(read);
  return count;
}

// ---- solid brush ----------------------------------------------------------------

bool GdipSolidBrush::Delete() { return ReleaseWith(flat::GdipDeleteBrush); }
// ToTarget deletes target's old brush before target takes the clone.
bool GdipSolidBrush::Clone(GdipSolidBrush& target) { return ToTarget(target, flat::GdipCloneBrush); }
int GdipSolidBrush::GetType() { return Get<int>(flat::GdipGetBrushType); }
bool GdipSolidBrush::Create(uint32_t argb) { return GdipObject::Create(flat::GdipCreateSolidFill, argb); }
bool GdipSolidBrush::SetColour(uint32_t argb) { return Call(flat::GdipSetSolidFillColor, argb); }
uint32_t GdipSolidBrush::GetColour() { return Get<uint32_t>(flat::GdipGetSolidFillColor); }

// ---- string format ----------------------------------------------------------------

bool GdipStringFormat::Delete() {
  // The library's generic format is only forgotten and reported as Ok, and shared_ is reset so the
  // next format is deleted normally.
  if (shared_ && !IsEmpty()) {
    shared_ = false;
    SetNative(nullptr);
    return Keep(kGdipOk);
  }
  return ReleaseWith(flat::GdipDeleteStringFormat);
}
bool GdipStringFormat::Create(int format_flags, int language) {
  // A format made here is owned, so shared_ is cleared, and only after Create has released any old
  // format under the old flag.
  bool ok = GdipObject::Create(flat::GdipCreateStringFormat, format_flags, static_cast<flat::LangId>(language));
  shared_ = false;
  return ok;
}
bool GdipStringFormat::GenericDefault() {
  // Create releases the old format while shared_ still describes it, so a previous generic format
  // is forgotten rather than deleted; only then is shared_ set, and it stays false when no format
  // came back.
  bool ok = GdipObject::Create(flat::GdipStringFormatGetGenericDefault);
  shared_ = !IsEmpty();
  return ok;
}
bool GdipStringFormat::GenericTypographic() {
  bool ok = GdipObject::Create(flat::GdipStringFormatGetGenericTypographic);
  shared_ = !IsEmpty();
  return ok;
}
bool GdipStringFormat::Clone(GdipStringFormat& target) {
  bool ok = ToTarget(target, flat::GdipCloneStringFormat);
  // A clone is always owned, even one made from a generic format; inside ToTarget, target's old
  // format was released under its own shared_ flag.
  target.shared_ = false;
  return ok;
}
bool GdipStringFormat::SetFlags(int flags) { return Call(flat::GdipSetStringFormatFlags, flags); }
int GdipStringFormat::GetFlags() { return Get<int>(flat::GdipGetStringFormatFlags); }
bool GdipStringFormat::SetAlign(int align) { return Call(flat::GdipSetStringFormatAlign, align); }
int GdipStringFormat::GetAlign() { return Get<int>(flat::GdipGetStringFormatAlign); }
bool GdipStringFormat::SetLineAlign(int align) { return Call(flat::GdipSetStringFormatLineAlign, align); }
int GdipStringFormat::GetLineAlign() { return Get<int>(flat::GdipGetStringFormatLineAlign); }
bool GdipStringFormat::SetTrimming(int trimming) { return Call(flat::GdipSetStringFormatTrimming, trimming); }
int GdipStringFormat::GetTrimming() { return Get<int>(flat::GdipGetStringFormatTrimming); }
bool GdipStringFormat::SetHotkeyPrefix(int prefix) { return Call(flat::GdipSetStringFormatHotkeyPrefix, prefix); }
int GdipStringFormat::GetHotkeyPrefix() { return Get<int>(flat::GdipGetStringFormatHotkeyPrefix); }
bool GdipStringFormat::SetTabStops(float first_tab_offset, const std::vector<float>& tab_stops) {
  return Call(flat::GdipSetStringFormatTabStops, first_tab_offset, static_cast<int>(tab_stops.size()),
              tab_stops.empty() ? nullptr : tab_stops.data());
}
int GdipStringFormat::GetTabStops(float& first_tab_offset, std::vector<float>& tab_stops) {
  // The count is read first to size the buffer; tab_stops is replaced only on success.
  int count = Get<int>(flat::GdipGetStringFormatTabStopCount);
  if (count <= 0) return 0;
  std::vector<float> stops(static_cast<std::size_t>(count));
  if (!Call(flat::GdipGetStringFormatTabStops, count, &first_tab_offset, stops.data())) return 0;
  tab_stops = std::move(stops);
  return count;
}
bool GdipStringFormat::SetDigitSubstitution(int language, int substitution) {
  return Call(flat::GdipSetStringFormatDigitSubstitution, static_cast<flat::LangId>(language), substitution);
}
bool GdipStringFormat::GetDigitSubstitution(int& language, int& substitution) {
  flat::LangId lang = 0;
  // language is written back even on failure; from an empty wrapper it comes back as 0 and
  // substitution is left untouched.
  bool ok = Call(flat::GdipGetStringFormatDigitSubstitution, &lang, &substitution);
  language = lang;
  return ok;
}
bool GdipStringFormat::SetMeasurableCharacterRanges(const std::vector<GdipCharacterRange>& ranges) {
  return Call(flat::GdipSetStringFormatMeasurableCharacterRanges, static_cast<int>(ranges.size()),
              ranges.empty() ? nullptr : ranges.data());
}
int GdipStringFormat::GetMeasurableCharacterRangeCount() {
  return Get<int>(flat::GdipGetStringFormatMeasurableCharacterRangeCount);
}

}  // namespace vantorel
