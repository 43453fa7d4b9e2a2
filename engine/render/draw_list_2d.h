#pragma once
// What the UI draws each frame, in screen points (origin bottom-left, y up), back to front.
// The UI fills it; a renderer backend draws it over the 3D scene.
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace eng {

struct Vertex2D {
  glm::vec2 pos;
  glm::vec2 uv;
  Color color;
};

struct DrawCmd2D {
  TexturePtr texture;  // none: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class DrawList2D {
public:
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Corners given bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const glm::vec2 p[4], const glm::vec2 uv[4], const Color& c, const TexturePtr& tex) {
    const Vertex2D v[4] = {{p[0], uv[0], c}, {p[1], uv[1], c}, {p[2], uv[2], c}, {p[3], uv[3], c}};
    static constexpr uint32_t k[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, k, 6, tex);
  }
  // Triangles of any shape; `idx` (three per triangle) index into `v`. An index out of
  // range drops the whole shape, so a bad mesh cannot make the renderer read past the list.
  void AddTriangles(const Vertex2D* v, size_t vertexCount, const uint32_t* idx, size_t indexCount,
                    const TexturePtr& tex) {
    indexCount -= indexCount % 3;
    if (indexCount == 0) return;
    for (size_t i = 0; i < indexCount; ++i)
      if (idx[i] >= vertexCount) return;
    uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), v, v + vertexCount);
    if (commands.empty() || commands.back().texture != tex)
      commands.push_back({tex, uint32_t(indices.size()), 0});
    for (size_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
    commands.back().indexCount += uint32_t(indexCount);
  }
  void AddRect(glm::vec2 min, glm::vec2 max, const Color& c, const TexturePtr& tex = nullptr,
               glm::vec2 uvMin = {0, 1}, glm::vec2 uvMax = {1, 0}) {
    const glm::vec2 p[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    AddQuad(p, uv, c, tex);
  }

  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCmd2D> commands;
};

}  // namespace eng

namespace eng {

// An engine system that has 2D drawing for the frame (the UI). A renderer backend finds it
// with Engine::GetSystem<DrawList2DSource>() and draws it last.
class DrawList2DSource {
public:
  virtual ~DrawList2DSource() = default;
  virtual const DrawList2D& FrameDrawList2D() const = 0;
};

}  // namespace eng
