/*
 * Copies one draw list onto the end of another, keeping what lies in an axis-aligned box. A bounds
 * test settles lists wholly outside (dropped) or wholly inside (copied with shifted indices).
 * Otherwise each triangle is cut by the four sides in turn, with two Poly buffers swapped between
 * cuts, and the convex polygon left over goes out as a triangle fan.
 */
#include "engine/ui/clip_2d.h"

#include <algorithm>
#include <array>
#include <glm/common.hpp>

namespace eng::ui {
namespace {

// A triangle cut by the four sides of a box has at most seven corners.
struct Poly {
  // Each cut adds at most one corner to a convex polygon, so 3 + 4 = 7 fit. CutBy relies on this
  // and does not check n itself.
  std::array<Vertex2D, 8> v;
  size_t n = 0;
};

Vertex2D Lerp(const Vertex2D& a, const Vertex2D& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  return {glm::mix(a.pos, b.pos, t), glm::mix(a.uv, b.uv, t),
          Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                mix(a.color.a, b.color.a)}};
}

// One side of Sutherland-Hodgman: keeps the part where side(p) >= 0.
template <class Side>
void CutBy(Poly& poly, Poly& scratch, Side side) {
  scratch.n = 0;
  for (size_t i = 0; i < poly.n; ++i) {
    const Vertex2D& a = poly.v[i];
    const Vertex2D& b = poly.v[(i + 1) % poly.n];
    float da = side(a.pos), db = side(b.pos);
    if (da >= 0) scratch.v[scratch.n++] = a;
    // The edge crosses the side, so da and db differ in sign and da - db is not zero. With da = 3
    // and db = -1, t is 0.75.
    if ((da >= 0) != (db >= 0)) scratch.v[scratch.n++] = Lerp(a, b, da / (da - db));
  }
  // The result ends up in poly again, so the next cut takes it as its input.
  std::swap(poly, scratch);
}

void OpenCommand(DrawList2D& out, const TexturePtr& tex) {
  // Neighbouring graphics with the same texture share one command. A new command starts at the
  // current end of the indices, so it must be opened before its indices are pushed.
  if (out.commands.empty() || out.commands.back().texture != tex)
    out.commands.push_back({tex, uint32_t(out.indices.size()), 0});
}

void AddFan(DrawList2D& out, const Poly& poly, const TexturePtr& tex) {
  // Fewer than three corners are left when the triangle lay outside one of the sides. Five corners
  // would give the fan (0,1,2), (0,2,3), (0,3,4), which is nine indices.
  if (poly.n < 3) return;
  uint32_t base = uint32_t(out.vertices.size());
  out.vertices.insert(out.vertices.end(), poly.v.begin(), poly.v.begin() + long(poly.n));
  OpenCommand(out, tex);
  for (uint32_t k = 1; k + 1 < poly.n; ++k)
    for (uint32_t i : {0u, k, k + 1}) out.indices.push_back(base + i);
  out.commands.back().indexCount += uint32_t(poly.n - 2) * 3;
}

// The whole list as it is, its indices moved onto `out`'s vertices.
void AppendWhole(DrawList2D& out, const DrawList2D& from) {
  uint32_t base = uint32_t(out.vertices.size());
  out.vertices.insert(out.vertices.end(), from.vertices.begin(), from.vertices.end());
  for (const DrawCmd2D& cmd : from.commands) {
    OpenCommand(out, cmd.texture);
    uint32_t end =
        std::min<uint32_t>(cmd.firstIndex + cmd.indexCount, uint32_t(from.indices.size()));
    for (uint32_t i = cmd.firstIndex; i < end; ++i) out.indices.push_back(base + from.indices[i]);
    // A command that starts past the end of the indices adds zero here; the plain unsigned
    // subtraction would wrap.
    out.commands.back().indexCount += end > cmd.firstIndex ? end - cmd.firstIndex : 0;
  }
}

}  // namespace

void AppendClipped(DrawList2D& out, const DrawList2D& from, const Rect& clip) {
  if (from.vertices.empty()) return;
  // Most graphics lie wholly inside the box or wholly outside it.
  Rect bounds{from.vertices[0].pos, from.vertices[0].pos};
  for (const Vertex2D& v : from.vertices)
    bounds.min = glm::min(bounds.min, v.pos), bounds.max = glm::max(bounds.max, v.pos);
  if (bounds.min.x > clip.max.x || bounds.max.x < clip.min.x || bounds.min.y > clip.max.y ||
      bounds.max.y < clip.min.y)
    return;
  if (clip.Contains(bounds.min) && clip.Contains(bounds.max)) {
    AppendWhole(out, from);
    return;
  }
  Poly poly, scratch;
  for (const DrawCmd2D& cmd : from.commands) {
    for (uint32_t i = 0; i + 3 <= cmd.indexCount; i += 3) {
      // Adding as size_t keeps a large firstIndex from wrapping past the check on 64-bit targets.
      if (size_t(cmd.firstIndex) + i + 3 > from.indices.size()) break;
      poly.n = 0;
      for (uint32_t k = 0; k < 3; ++k) {
        uint32_t v = from.indices[cmd.firstIndex + i + k];
        // An index out of range leaves poly with fewer than three corners, so the test after the
        // loop skips this triangle and goes on with the next.
        if (v >= from.vertices.size()) break;
        poly.v[poly.n++] = from.vertices[v];
      }
      if (poly.n < 3) continue;
      bool whole = clip.Contains(poly.v[0].pos) && clip.Contains(poly.v[1].pos) &&
                   clip.Contains(poly.v[2].pos);
      if (!whole) {
        // Each lambda is the signed distance to one side, positive towards the inside of the box.
        CutBy(poly, scratch, [&](glm::vec2 p) { return p.x - clip.min.x; });
        CutBy(poly, scratch, [&](glm::vec2 p) { return clip.max.x - p.x; });
        CutBy(poly, scratch, [&](glm::vec2 p) { return p.y - clip.min.y; });
        CutBy(poly, scratch, [&](glm::vec2 p) { return clip.max.y - p.y; });
      }
      AddFan(out, poly, cmd.texture);
    }
  }
}

}  // namespace eng::ui
