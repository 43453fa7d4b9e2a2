#pragma once
// A UI graphic that draws a mesh template stretched over its rect, for shapes that are not
// rectangles. The template's x runs from 0 (left edge) to -1 (right edge) and its y from 0
// (bottom) to 1 (top); its texture coordinates follow from the position, so the texture
// spans the shape as it spans the rect.
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

class UIMesh : public eng::ui::Graphic {
public:
  // One built vertex: a position from the pivot in canvas units and its texture coordinate
  // with v up (the draw list's v runs down; Populate turns it over).
  struct Vertex {
    glm::vec2 pos;
    glm::vec2 uv;
  };

  eng::MeshPtr mesh;  // positions (x, y) and triangle index triples
  bool flipTexU = false;
  bool flipTexV = false;
  float GridCellSize = 40;  // takes part in no drawing
  float SC = 1;             // takes part in no drawing

  const eng::TexturePtr& texture() const { return m_Texture; }
  // A different texture marks geometry and material for rebuild; the same one does nothing.
  void SetTexture(eng::TexturePtr t);
  // The texture, or a plain white one when there is none.
  const eng::TexturePtr& mainTexture() const;

  // For a changed mesh or flip: the geometry is built again on the next draw.
  void SetVerticesDirty() { dirty_ = true; }
  bool geometryDirty() const { return dirty_; }

  // The geometry for a rect of `size` with its pivot at `pivot` (fractions of the size).
  void Build(glm::vec2 size, glm::vec2 pivot, std::vector<Vertex>& out) const;

  void Populate(eng::DrawList2D& out, const eng::ui::UiNode& node,
                const eng::Color& c) const override;

private:
  eng::TexturePtr m_Texture;
  // The last build and the rect it was built for; a new size rebuilds.
  mutable bool dirty_ = true;
  mutable glm::vec2 builtSize_{-1};
  mutable std::vector<Vertex> built_;
};
