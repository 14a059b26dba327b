#pragma once
// An anti-aliased layer for tests: records each operation as a line of text, floats as %g.
//   prepare D S | pen ARGB W U R | pen_fill ARGB | release_pen | brush ARGB | mark_pen ARGB W
//   release_mark_pen | line X1 Y1 X2 Y2 [mark] | ellipse X Y W H | fill_ellipse X Y W H
//   fill_rect X Y W H | fill_polygon X1 Y1 ... | text X Y ARGB FONT SIZE TEXT | save
#include <cstdio>
#include <string>
#include <vector>

#include "mapview/draw/best_track_surface.h"

namespace vantorel {

class RecordingAaLayer : public TrackAntiAliasedLayer {
 public:
  std::vector<std::string> ops;
  bool save_result = true;

  std::vector<std::string> OpsOf(const std::string& word) const {
    std::vector<std::string> out;
    for (const std::string& op : ops) {
      if (op == word || op.rfind(word + " ", 0) == 0) out.push_back(op);
    }
    return out;
  }

  void Prepare(Canvas&, bool auto_draw, bool auto_save) override {
    ops.push_back(Fmt("prepare %d %d", auto_draw, auto_save));
  }
  void SetPen(std::uint32_t argb, float width, int unit, bool rounded) override {
    ops.push_back(Fmt("pen %08X %g %d %d", argb, width, unit, rounded));
  }
  void SetPenBrushFill(std::uint32_t argb) override { ops.push_back(Fmt("pen_fill %08X", argb)); }
  void ReleasePen() override { ops.push_back("release_pen"); }
  void SetBrush(std::uint32_t argb) override { ops.push_back(Fmt("brush %08X", argb)); }
  void MakeMarkPen(std::uint32_t argb, float width) override { ops.push_back(Fmt("mark_pen %08X %g", argb, width)); }
  void ReleaseMarkPen() override { ops.push_back("release_mark_pen"); }
  void Line(float x1, float y1, float x2, float y2, bool mark) override {
    ops.push_back(Fmt("line %g %g %g %g", x1, y1, x2, y2) + (mark ? " mark" : ""));
  }
  void EllipseOutline(float x, float y, float w, float h) override {
    ops.push_back(Fmt("ellipse %g %g %g %g", x, y, w, h));
  }
  void FillEllipse(float x, float y, float w, float h) override {
    ops.push_back(Fmt("fill_ellipse %g %g %g %g", x, y, w, h));
  }
  void FillRectangle(float x, float y, float w, float h) override {
    ops.push_back(Fmt("fill_rect %g %g %g %g", x, y, w, h));
  }
  void FillPolygon(std::span<const CanvasPointF> points) override {
    std::string s = "fill_polygon";
    for (const CanvasPointF& p : points) s += Fmt(" %g %g", p.x, p.y);
    ops.push_back(s);
  }
  void Text(std::string_view text, std::uint32_t argb, const std::string& font, float size, float x, float y) override {
    ops.push_back(Fmt("text %g %g %08X ", x, y, argb) + font + Fmt(" %g ", size) + std::string(text));
  }
  bool SaveMap(std::string* reason) override {
    ops.push_back("save");
    if (!save_result && reason) *reason = "disk full";
    return save_result;
  }

 private:
  template <typename... Args>
  static std::string Fmt(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
  }
};

}  // namespace vantorel
