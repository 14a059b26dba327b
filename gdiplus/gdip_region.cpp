/*
 * Region wrapper. The Create forms replace any held region with a new one, while the Combine,
 * Translate and Transform calls change it in place. Queries forward the native pointer of a
 * graphics or matrix wrapper, which is null when that wrapper is empty. Yes-or-no queries read a
 * flag through Get, so a failed call reads as false and only GdipStatus tells it apart from a real
 * false. Scans are read as a count, then as an array of that size.
 */
#include "gdiplus/gdip_region.h"

#include "gdiplus/gdip_flat_api.h"

namespace vantorel {

bool GdipRegion::Delete() { return ReleaseWith(flat::GdipDeleteRegion); }
bool GdipRegion::Create() { return GdipObject::Create(flat::GdipCreateRegion); }
bool GdipRegion::CreateRect(const GdipRectF& rect) { return GdipObject::Create(flat::GdipCreateRegionRect, &rect); }
bool GdipRegion::CreateRectI(const GdipRect& rect) { return GdipObject::Create(flat::GdipCreateRegionRectI, &rect); }
bool GdipRegion::CreatePath(const GdipObject& path) {
  return GdipObject::Create(flat::GdipCreateRegionPath, path.GetNative());
}
bool GdipRegion::CreateHrgn(void* region_handle) { return GdipObject::Create(flat::GdipCreateRegionHrgn, region_handle); }
bool GdipRegion::CreateRgnData(const std::vector<uint8_t>& data, int size) {
  // Never let the library read past the bytes we have.
  if (size < 0 || static_cast<std::size_t>(size) > data.size()) size = static_cast<int>(data.size());
  return GdipObject::Create(flat::GdipCreateRegionRgnData, data.empty() ? nullptr : data.data(), size);
}
bool GdipRegion::Clone(GdipRegion& target) { return ToTarget(target, flat::GdipCloneRegion); }
bool GdipRegion::SetInfinite() { return Call(flat::GdipSetInfinite); }
bool GdipRegion::SetEmpty() { return Call(flat::GdipSetEmpty); }
bool GdipRegion::CombineRect(const GdipRectF& rect, int mode) { return Call(flat::GdipCombineRegionRect, &rect, mode); }
bool GdipRegion::CombineRectI(const GdipRect& rect, int mode) { return Call(flat::GdipCombineRegionRectI, &rect, mode); }
bool GdipRegion::CombineRegion(const GdipRegion& region, int mode) {
  return Call(flat::GdipCombineRegionRegion, region.GetNative(), mode);
}
bool GdipRegion::CombinePath(const GdipObject& path, int mode) {
  return Call(flat::GdipCombineRegionPath, path.GetNative(), mode);
}
bool GdipRegion::Translate(float dx, float dy) { return Call(flat::GdipTranslateRegion, dx, dy); }
bool GdipRegion::TranslateI(int dx, int dy) { return Call(flat::GdipTranslateRegionI, dx, dy); }
bool GdipRegion::Transform(const GdipObject& matrix) { return Call(flat::GdipTransformRegion, matrix.GetNative()); }
GdipRectF GdipRegion::GetBounds(const GdipObject& graphics) {
  return Get<GdipRectF>(flat::GdipGetRegionBounds, graphics.GetNative());
}
GdipRect GdipRegion::GetBoundsI(const GdipObject& graphics) {
  // The routine may be missing from the loaded library; in that case no call is made, status not
  // implemented is kept and an empty rectangle is returned.
  if (!flat::GdipGetRegionBoundsI.Available()) {
    Keep(kGdipNotImplemented);
    return {};
  }
  return Get<GdipRect>(flat::GdipGetRegionBoundsI, graphics.GetNative());
}
uint32_t GdipRegion::GetDataSize() { return Get<uint32_t>(flat::GdipGetRegionDataSize); }
std::vector<uint8_t> GdipRegion::GetData(uint32_t buffer_size) {
  // The caller chooses the size, for example from GetDataSize; on success all buffer_size bytes
  // come back, and on failure an empty vector.
  std::vector<uint8_t> data(buffer_size);
  uint32_t filled = 0;
  if (!Call(flat::GdipGetRegionData, data.empty() ? nullptr : data.data(), buffer_size, &filled)) return {};
  return data;
}
// The handle comes back through Get as a void*, which is null on failure.
void* GdipRegion::GetHRgn(const GdipObject& graphics) { return Get<void*>(flat::GdipGetRegionHRgn, graphics.GetNative()); }
bool GdipRegion::IsEmpty(const GdipObject& graphics) {
  return Get<flat::Bool>(flat::GdipIsEmptyRegion, graphics.GetNative()) != 0;
}
bool GdipRegion::IsInfinite(const GdipObject& graphics) {
  return Get<flat::Bool>(flat::GdipIsInfiniteRegion, graphics.GetNative()) != 0;
}
bool GdipRegion::IsEqual(const GdipRegion& region, const GdipObject& graphics) {
  // Compares against the other region's native pointer, which is null when that wrapper is empty.
  return Get<flat::Bool>(flat::GdipIsEqualRegion, region.GetNative(), graphics.GetNative()) != 0;
}
bool GdipRegion::IsVisiblePoint(const GdipPointF& point, const GdipObject& graphics) {
  return Get<flat::Bool>(flat::GdipIsVisibleRegionPoint, point.x, point.y, graphics.GetNative()) != 0;
}
bool GdipRegion::IsVisiblePointI(const GdipPoint& point, const GdipObject& graphics) {
  return Get<flat::Bool>(flat::GdipIsVisibleRegionPointI, point.x, point.y, graphics.GetNative()) != 0;
}
bool GdipRegion::IsVisibleRect(const GdipRectF& r, const GdipObject& graphics) {
  return Get<flat::Bool>(flat::GdipIsVisibleRegionRect, r.x, r.y, r.width, r.height, graphics.GetNative()) != 0;
}
bool GdipRegion::IsVisibleRectI(const GdipRect& r, const GdipObject& graphics) {
  return Get<flat::Bool>(flat::GdipIsVisibleRegionRectI, r.x, r.y, r.width, r.height, graphics.GetNative()) != 0;
}
int GdipRegion::GetScansCount(const GdipObject& matrix) {
  uint32_t count = 0;
  // A failed call and a region without scans both give 0.
  if (!Call(flat::GdipGetRegionScansCount, &count, matrix.GetNative())) return 0;
  return static_cast<int>(count);
}
int GdipRegion::GetScans(const GdipObject& matrix, std::vector<GdipRectF>& rects) {
  int count = GetScansCount(matrix);
  // rects is left unchanged when there are no scans or the count cannot be read.
  if (count <= 0) return 0;
  std::vector<GdipRectF> scans(static_cast<std::size_t>(count));
  // filled goes in as the capacity and comes back as the number written: with count 5 and 3
  // written, 3 rectangles are returned, while a negative or larger figure keeps all 5.
  int filled = count;
  if (!Call(flat::GdipGetRegionScans, scans.data(), &filled, matrix.GetNative())) return 0;
  if (filled >= 0 && filled < count) scans.resize(static_cast<std::size_t>(filled));
  rects = std::move(scans);
  return static_cast<int>(rects.size());
}
int GdipRegion::GetScansI(const GdipObject& matrix, std::vector<GdipRect>& rects) {
  int count = GetScansCount(matrix);
  if (count <= 0) return 0;
  std::vector<GdipRect> scans(static_cast<std::size_t>(count));
  int filled = count;
  // Uses the same read as GetScans, with integer rectangles.
  if (!Call(flat::GdipGetRegionScansI, scans.data(), &filled, matrix.GetNative())) return 0;
  if (filled >= 0 && filled < count) scans.resize(static_cast<std::size_t>(filled));
  rects = std::move(scans);
  return static_cast<int>(rects.size());
}

}  // namespace vantorel
