/*
 * Lays out text at one em and turns its glyph quads into a world-space batch. Size and Collect
 * both go through Layout, which redoes the work only when a remembered input differs. The
 * character size and colour are applied afterwards, so changing them needs no new layout.
 */
#include "engine/render/text_mesh.h"

#include "engine/object/scene_object.h"

namespace eng {

const TextLayout* TextMesh::Layout() const {
  std::shared_ptr<Font> f = font ? font : Font::Default();
  if (!f || text.empty()) return nullptr;
  int align = int(alignH) * 3 + int(alignV);
  bool stale = laidText_ != text || laidPixelSize_ != pixelSize || laidAlign_ != align ||
               laidFont_ != f || !layout_.texture || layout_.texture->version != laidVersion_;
  if (stale) {
    TextLayoutSettings s;
    s.size = 1;  // one em: scaled by characterSize when drawn
    s.pixelSize = pixelSize;
    s.alignH = alignH;
    s.alignV = alignV;
    layout_ = f->Layout(text, s);
    laidText_ = text;
    laidPixelSize_ = pixelSize;
    laidAlign_ = align;
    laidFont_ = f;
    // Read after the layout, so a version raised by the layout itself does not make the result
    // stale at once.
    laidVersion_ = layout_.texture ? layout_.texture->version : 0;
  }
  return &layout_;
}

glm::vec2 TextMesh::Size() const {
  const TextLayout* l = Layout();
  return l ? l->size * characterSize : glm::vec2(0.0f);
}

void TextMesh::Collect(CameraPass& pass) const {
  const TextLayout* l = Layout();
  if (!l || l->quads.empty()) return;
  glm::mat4 world = transform().WorldMatrix();
  // The whole text is one batch, so it sorts among transparent items by the object's position.
  DynamicBatch& b = pass.AddBatch(true, transform().position());
  b.texture = l->texture;
  b.alphaTexture = true;
  b.fog = fog;
  float k = characterSize;
  auto at = [&](float x, float y) { return glm::vec3(world * glm::vec4(x * k, y * k, 0, 1)); };
  for (const GlyphQuad& q : l->quads) {
    auto base = uint32_t(b.vertices.size());
    // The glyph's uvs belong to its min and max corners.
    b.vertices.push_back({at(q.min.x, q.min.y), q.uvMin, color});
    b.vertices.push_back({at(q.max.x, q.min.y), {q.uvMax.x, q.uvMin.y}, color});
    b.vertices.push_back({at(q.max.x, q.max.y), q.uvMax, color});
    b.vertices.push_back({at(q.min.x, q.max.y), {q.uvMin.x, q.uvMax.y}, color});
    // Two triangles share corners 0 and 2; the second glyph, with base 4, adds 4 5 6 and 4 6 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) b.indices.push_back(base + i);
  }
}

}  // namespace eng
