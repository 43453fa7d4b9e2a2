/*
 * Turns the mesh template into vertices sized to the rect and caches them. Populate() rebuilds the
 * cache when it is marked dirty or the size changes, and converts it to screen vertices on every
 * draw.
 */
#include "src/ui/ui_mesh.h"

void UIMesh::SetTexture(eng::TexturePtr t) {
  if (t == m_Texture) return;
  m_Texture = std::move(t);
  dirty_ = true;
}

const eng::TexturePtr& UIMesh::mainTexture() const {
  // Made on first use and shared by every UIMesh without a texture.
  static const eng::TexturePtr white = [] {
    auto t = std::make_shared<eng::Texture>();
    t->width = t->height = 1;
    t->rgba = {255, 255, 255, 255};
    return t;
  }();
  return m_Texture ? m_Texture : white;
}

void UIMesh::Build(glm::vec2 size, glm::vec2 pivot, std::vector<Vertex>& out) const {
  out.clear();
  if (!mesh) return;
  const float w = size.x, h = size.y;
  for (const eng::MeshVertex& mv : mesh->vertices) {
    const float x = mv.position.x, y = mv.position.y;
    glm::vec2 uv{-x, y};
    if (flipTexU) uv.x = 1 - uv.x;
    if (flipTexV) uv.y = 1 - uv.y;
    // x is subtracted because the template runs from 0 to -1: with w = 200, pivot.x = 0.5 and x =
    // -1 the vertex lands at -100 + 200 = 100, the right edge.
    out.push_back({{-pivot.x * w - x * w, -pivot.y * h + y * h}, uv});
  }
}

void UIMesh::Populate(eng::DrawList2D& out, const eng::ui::UiNode& node,
                      const eng::Color& c) const {
  const glm::vec2 size = node.local.size();
  if (dirty_ || size != builtSize_) {
    // The node's rect is given from the pivot: its min corner is -pivot * size.
    glm::vec2 pivot{size.x != 0 ? -node.local.min.x / size.x : 0,
                    size.y != 0 ? -node.local.min.y / size.y : 0};
    Build(size, pivot, built_);
    builtSize_ = size;
    dirty_ = false;
  }
  if (!mesh || built_.empty()) return;
  std::vector<eng::Vertex2D> v;
  v.reserve(built_.size());
  for (const Vertex& b : built_) v.push_back({node.ToScreen(b.pos), {b.uv.x, 1 - b.uv.y}, c});
  out.AddTriangles(v.data(), v.size(), mesh->indices.data(), mesh->indices.size(), m_Texture);
}
