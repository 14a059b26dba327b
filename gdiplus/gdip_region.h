#pragma once
// Region wrapper. Combine modes: 0 replace, 1 intersect (the default), 2 union, 3 xor,
// 4 exclude, 5 complement. Paths, matrices and graphics are passed as any wrapper whose
// native pointer is such an object.
#include <cstdint>
#include <vector>

#include "gdiplus/gdip_object.h"

namespace vantorel {

class GdipRegion : public GdipObject {
 public:
  GdipRegion() : GdipObject(GdipKind::kRegion) {}
  ~GdipRegion() override { Delete(); }
  bool Release() override { return Delete(); }

  bool Delete();
  bool Create();  // the infinite region
  bool CreateRect(const GdipRectF& rect);
  bool CreateRectI(const GdipRect& rect);
  bool CreatePath(const GdipObject& path);
  bool CreateHrgn(void* region_handle);
  bool CreateRgnData(const std::vector<uint8_t>& data, int size);
  bool Clone(GdipRegion& target);
  bool SetInfinite();
  bool SetEmpty();
  bool CombineRect(const GdipRectF& rect, int mode = 1);
  bool CombineRectI(const GdipRect& rect, int mode = 1);
  bool CombineRegion(const GdipRegion& region, int mode = 1);
  bool CombinePath(const GdipObject& path, int mode = 1);
  bool Translate(float dx, float dy);
  bool TranslateI(int dx, int dy);
  bool Transform(const GdipObject& matrix);
  GdipRectF GetBounds(const GdipObject& graphics);
  // The installed library lacks this routine: empty rectangle, status 6.
  GdipRect GetBoundsI(const GdipObject& graphics);
  uint32_t GetDataSize();
  std::vector<uint8_t> GetData(uint32_t buffer_size);
  void* GetHRgn(const GdipObject& graphics);
  bool IsEmpty(const GdipObject& graphics);
  bool IsInfinite(const GdipObject& graphics);
  bool IsEqual(const GdipRegion& region, const GdipObject& graphics);
  bool IsVisiblePoint(const GdipPointF& point, const GdipObject& graphics);
  bool IsVisiblePointI(const GdipPoint& point, const GdipObject& graphics);
  bool IsVisibleRect(const GdipRectF& rect, const GdipObject& graphics);
  bool IsVisibleRectI(const GdipRect& rect, const GdipObject& graphics);
  int GetScansCount(const GdipObject& matrix);
  int GetScans(const GdipObject& matrix, std::vector<GdipRectF>& rects);
  int GetScansI(const GdipObject& matrix, std::vector<GdipRect>& rects);
  using GdipObject::IsEmpty;
};

}  // namespace vantorel
