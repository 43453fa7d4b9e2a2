#include "engine/ui/clip_2d.h"

#include <glm/common.hpp>

namespace eng::ui {
namespace {

Vertex2D Lerp(const Vertex2D& a, const Vertex2D& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  return {glm::mix(a.pos, b.pos, t), glm::mix(a.uv, b.uv, t),
          Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                mix(a.color.a, b.color.a)}};
}

// One edge of Sutherland-Hodgman: keeps the part where side(v) >= 0.
template <class Side>
void CutBy(std::vector<Vertex2D>& poly, std::vector<Vertex2D>& scratch, Side side) {
  scratch.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vertex2D& a = poly[i];
    const Vertex2D& b = poly[(i + 1) % poly.size()];
    float da = side(a.pos), db = side(b.pos);
    if (da >= 0) scratch.push_back(a);
    if ((da >= 0) != (db >= 0)) scratch.push_back(Lerp(a, b, da / (da - db)));
  }
  poly.swap(scratch);
}

void AddFan(DrawList2D& out, const std::vector<Vertex2D>& poly, const TexturePtr& tex) {
  if (poly.size() < 3) return;
  uint32_t base = uint32_t(out.vertices.size());
  out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
  if (out.commands.empty() || out.commands.back().texture != tex)
    out.commands.push_back({tex, uint32_t(out.indices.size()), 0});
  for (uint32_t k = 1; k + 1 < poly.size(); ++k)
    for (uint32_t i : {0u, k, k + 1}) out.indices.push_back(base + i);
  out.commands.back().indexCount += uint32_t(poly.size() - 2) * 3;
}

}  // namespace

void AppendClipped(DrawList2D& out, const DrawList2D& from, const Rect& clip) {
  std::vector<Vertex2D> poly, scratch;
  for (const DrawCmd2D& cmd : from.commands) {
    for (uint32_t i = 0; i + 3 <= cmd.indexCount; i += 3) {
      if (size_t(cmd.firstIndex) + i + 3 > from.indices.size()) break;
      poly.clear();
      for (uint32_t k = 0; k < 3; ++k) {
        uint32_t v = from.indices[cmd.firstIndex + i + k];
        if (v >= from.vertices.size()) break;
        poly.push_back(from.vertices[v]);
      }
      if (poly.size() < 3) continue;
      bool whole =
          clip.Contains(poly[0].pos) && clip.Contains(poly[1].pos) && clip.Contains(poly[2].pos);
      if (!whole) {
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
