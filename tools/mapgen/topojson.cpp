/*
 * Reads a quantized TopoJSON text in two stages. Parser first turns the whole text into a Json
 * tree. ParseTopology then decodes the delta-encoded arcs into degrees, and ReadObject collects
 * the "land" and "countries" geometries as rings of signed arc indices. Ring indices are
 * range-checked there against the decoded arc count, which lets RingPoints index arcs directly.
 * Any failure returns false with a message in *error, and the Topology may already hold the arcs
 * decoded before it.
 */
#include "tools/mapgen/topojson.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace vantorel::mapgen {
namespace {

// Just enough JSON: a tree of values, numbers as double.
struct Json {
  // Objects keep keys and items as parallel lists in source order, while arrays leave keys empty.
  // A "null" literal keeps the default kNull.
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  double number = 0;
  std::string text;
  std::vector<Json> items;     // array elements, or the values of an object's members
  std::vector<std::string> keys;  // an object's member names, one per item

  // Linear search in which the first of repeated keys wins; arrays and scalars have no keys, so
  // they always give nullptr.
  const Json* Find(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size() && i < items.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
};

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  // On failure the message reports pos_, the byte at which reading stopped.
  bool Parse(Json* out, std::string* error) {
    if (!Value(out, 0) ) {
      *error = "malformed JSON near byte " + std::to_string(pos_);
      return false;
    }
    return true;
  }

 private:
  void Blank() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  bool Value(Json* v, int depth) {
    // Nesting deeper than 64 levels fails as malformed instead of recursing further.
    if (depth > 64) return false;
    Blank();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') {
      v->kind = Json::kObject;
      ++pos_;
      Blank();
      // An empty object is accepted only right after the brace; after a comma another member is
      // required, so a trailing comma fails.
      if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
      for (;;) {
        Blank();
        std::string key;
        if (!String(&key)) return false;
        Blank();
        if (pos_ >= s_.size() || s_[pos_] != ':') return false;
        ++pos_;
        // The key is pushed together with an empty item, so keys and items stay the same length
        // even when the value fails.
        v->keys.push_back(std::move(key));
        v->items.emplace_back();
        if (!Value(&v->items.back(), depth + 1)) return false;
        Blank();
        if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        return false;
      }
    }
    if (c == '[') {
      v->kind = Json::kArray;
      ++pos_;
      Blank();
      if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
      for (;;) {
        v->items.emplace_back();
        if (!Value(&v->items.back(), depth + 1)) return false;
        Blank();
        if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
        return false;
      }
    }
    if (c == '"') {
      v->kind = Json::kString;
      return String(&v->text);
    }
    // true is stored as number 1, and false keeps the default 0, so a bool can also be read
    // through number.
    if (s_.substr(pos_, 4) == "null") return pos_ += 4, true;
    if (s_.substr(pos_, 4) == "true") return v->kind = Json::kBool, v->number = 1, pos_ += 4, true;
    if (s_.substr(pos_, 5) == "false") return v->kind = Json::kBool, pos_ += 5, true;
    // Number: strtod needs a terminated buffer; copy the token.
    std::size_t end = pos_;
    while (end < s_.size() && (std::string_view("+-.eE0123456789").find(s_[end]) != std::string_view::npos)) ++end;
    // The token is the run of sign, digit, point and exponent characters, and strtod must consume
    // all of it. "1-2" stops after the 1 and "." converts nothing, so both fail.
    if (end == pos_ || end - pos_ > 64) return false;
    const std::string token(s_.substr(pos_, end - pos_));
    char* stop = nullptr;
    v->kind = Json::kNumber;
    v->number = std::strtod(token.c_str(), &stop);
    if (stop != token.c_str() + token.size()) return false;
    pos_ = end;
    return true;
  }
  bool String(std::string* out) {
    if (pos_ >= s_.size() || s_[pos_] != '"') return false;
    ++pos_;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      // A backslash is copied together with the character after it, so an escaped quote does not
      // end the string.
      if (s_[pos_] == '\\') {
        // Names are not needed; keep escapes as they are.
        out->push_back(s_[pos_++]);
        if (pos_ >= s_.size()) return false;
      }
      out->push_back(s_[pos_++]);
    }
    if (pos_ >= s_.size()) return false;
    ++pos_;
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

bool ReadRing(const Json& j, std::size_t arc_count, ArcRing* ring) {
  if (j.kind != Json::kArray) return false;
  for (const Json& a : j.items) {
    if (a.kind != Json::kNumber) return false;
    const int i = static_cast<int>(a.number);
    // ~ maps a negative index to its arc (-1 to 0, -3 to 2), and the next check rejects any index
    // that names no arc.
    const long real = i >= 0 ? i : ~static_cast<long>(i);
    if (real < 0 || static_cast<std::size_t>(real) >= arc_count) return false;
    ring->push_back(i);
  }
  // A ring with no arcs is rejected.
  return !ring->empty();
}

bool ReadPolygon(const Json& j, std::size_t arc_count, ArcPolygon* polygon) {
  if (j.kind != Json::kArray) return false;
  for (const Json& r : j.items) {
    polygon->emplace_back();
    if (!ReadRing(r, arc_count, &polygon->back())) return false;
  }
  // A polygon with no rings is rejected.
  return !polygon->empty();
}

bool ReadObject(const Json& root, std::string_view name, std::size_t arc_count, std::vector<TopoGeometry>* out) {
  const Json* objects = root.Find("objects");
  const Json* object = objects ? objects->Find(name) : nullptr;
  const Json* geometries = object ? object->Find("geometries") : nullptr;
  if (!geometries || geometries->kind != Json::kArray) return false;
  for (const Json& g : geometries->items) {
    TopoGeometry geometry;
    const Json* type = g.Find("type");
    const Json* arcs = g.Find("arcs");
    // Only Polygon (one ring list) and MultiPolygon (a list of them) add shapes. One bad ring
    // rejects the whole object.
    if (type && arcs && type->text == "Polygon") {
      geometry.polygons.emplace_back();
      if (!ReadPolygon(*arcs, arc_count, &geometry.polygons.back())) return false;
    } else if (type && arcs && type->text == "MultiPolygon") {
      if (arcs->kind != Json::kArray) return false;
      for (const Json& p : arcs->items) {
        geometry.polygons.emplace_back();
        if (!ReadPolygon(p, arc_count, &geometry.polygons.back())) return false;
      }
    }
    // Null geometries (no shape) are kept as empty entries.
    out->push_back(std::move(geometry));
  }
  return true;
}

}  // namespace

bool ParseTopology(std::string_view text, Topology* topology, std::string* error) {
  Json root;
  if (!Parser(text).Parse(&root, error)) return false;
  const Json* transform = root.Find("transform");
  const Json* scale = transform ? transform->Find("scale") : nullptr;
  const Json* translate = transform ? transform->Find("translate") : nullptr;
  const Json* arcs = root.Find("arcs");
  // scale and translate must each have exactly two items; an item that is not a number reads as 0.
  if (!scale || !translate || scale->items.size() != 2 || translate->items.size() != 2 || !arcs ||
      arcs->kind != Json::kArray) {
    *error = "not a quantized topology (transform or arcs missing)";
    return false;
  }
  const double sx = scale->items[0].number, sy = scale->items[1].number;
  const double tx = translate->items[0].number, ty = translate->items[1].number;
  topology->arcs.reserve(arcs->items.size());
  for (const Json& arc : arcs->items) {
    std::vector<LonLat> points;
    // An arc that is not an array has no items and decodes to an empty arc.
    points.reserve(arc.items.size());
    long x = 0, y = 0;  // quantized positions are deltas from the previous point
    for (const Json& p : arc.items) {
      if (p.items.size() < 2) {
        *error = "arc point without two coordinates";
        return false;
      }
      // Deltas (100, 50) then (2, -1), with scale 0.01 and translate (-180, -90), give (-179,
      // -89.5) then (-178.98, -89.51). Coordinates beyond the second are ignored.
      x += static_cast<long>(p.items[0].number);
      y += static_cast<long>(p.items[1].number);
      points.push_back({x * sx + tx, y * sy + ty});
    }
    topology->arcs.push_back(std::move(points));
  }
  // Both objects are required, and their ring indices are checked against the arcs just decoded.
  if (!ReadObject(root, "land", topology->arcs.size(), &topology->land) ||
      !ReadObject(root, "countries", topology->arcs.size(), &topology->countries)) {
    *error = "objects \"land\" and \"countries\" missing or malformed";
    return false;
  }
  return true;
}

std::vector<LonLat> RingPoints(const Topology& topology, const ArcRing& ring) {
  std::vector<LonLat> points;
  for (const int index : ring) {
    const bool reversed = index < 0;
    // ReadRing has already validated the index. A reversed arc is walked from its last point to
    // its first.
    const auto& arc = topology.arcs[reversed ? ~index : index];
    // An empty arc adds no points, so the next arc's first point is compared with the last
    // non-empty one.
    if (arc.empty()) continue;
    const std::size_t n = arc.size();
    for (std::size_t k = 0; k < n; ++k) {
      const LonLat& p = arc[reversed ? n - 1 - k : k];
      if (k == 0 && !points.empty()) continue;  // shared with the previous arc's end
      points.push_back(p);
    }
  }
  return points;
}

}  // namespace vantorel::mapgen
