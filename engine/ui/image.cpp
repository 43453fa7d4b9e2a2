/*
 * Builds the quads of a sprite or plain rectangle in the node's local space. Populate picks the
 * rect and uv range, fits them to the sprite's aspect if asked, then emits one cut quad for
 * Filled, up to nine for Sliced, or a single full quad. They all go through Quad, which maps the
 * corners to the screen.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/object/scene_object.h"

namespace eng::ui {
namespace {

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) { return a + (b - a) * t; }

// One quad of the node's local space [min, max] with uvs [uvMin, uvMax].
void Quad(DrawList2D& out, const UiNode& node, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
          glm::vec2 uvMax, const Color& c, const TexturePtr& tex) {
  // Drops empty quads, which is how nine-slice cells without width or height disappear.
  if (max.x <= min.x || max.y <= min.y) return;
  const glm::vec2 p[4] = {node.ToScreen(min), node.ToScreen({max.x, min.y}), node.ToScreen(max),
                          node.ToScreen({min.x, max.y})};
  const glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  out.AddQuad(p, uv, c, tex);
}

}  // namespace

void Image::SetSprite(const std::string& compositeName) { sprite = FindSprite(compositeName); }

void Image::SetNativeSize() {
  if (!sprite) return;
  if (auto* rt = sceneObject().GetComponent<RectTransform>()) {
    // Keep the anchors; make the rect the sprite's size.
    glm::vec2 parentSize{0};
    if (auto* p = transform().parent())
      if (auto* prt = p->sceneObject().GetComponent<RectTransform>()) parentSize = prt->Size();
    // The anchors' span of the parent is taken off because layout adds it back. Stretched across a
    // parent 1000 wide, a sprite 200 wide needs a sizeDelta of -800.
    rt->sizeDelta = sprite->size - (rt->anchorMax - rt->anchorMin) * parentSize;
  }
}

void Image::Populate(DrawList2D& out, const UiNode& node, const Color& c) const {
  Rect r = node.local;
  TexturePtr tex = sprite ? sprite->texture : nullptr;
  // The first uv belongs to the bottom-left corner, so without a sprite v runs from 1 at the
  // bottom to 0 at the top.
  glm::vec2 uv0 = sprite ? sprite->uvMin : glm::vec2(0, 1);
  glm::vec2 uv1 = sprite ? sprite->uvMax : glm::vec2(1, 0);

  if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0 &&
      type != ImageType::Sliced) {
    glm::vec2 s = r.size();
    // The smaller ratio lets both sides fit: a 200 x 100 sprite in a 300 x 300 rect gets k = 1.5
    // and is drawn 300 x 150, centred. A Filled image is then cut from this fitted rect.
    float k = std::min(s.x / sprite->size.x, s.y / sprite->size.y);
    glm::vec2 fit = sprite->size * k;
    glm::vec2 c0 = r.center() - fit * 0.5f;
    r = {c0, c0 + fit};
  }

  if (type == ImageType::Filled) {
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    glm::vec2 a{0, 0}, b{1, 1};  // the part of the rect kept, as fractions
    switch (fillOrigin) {
      case FillOrigin::Left:
        b.x = f;
        break;
      case FillOrigin::Right:
        a.x = 1 - f;
        break;
      case FillOrigin::Bottom:
        b.y = f;
        break;
      case FillOrigin::Top:
        a.y = 1 - f;
        break;
    }
    // Rect and uvs are cut by the same fractions, so the sprite is uncovered and not squeezed.
    // From the right at 0.25, a.x is 0.75 and the last quarter shows.
    Quad(out, node, Lerp(r.min, r.max, a), Lerp(r.min, r.max, b), Lerp(uv0, uv1, a),
         Lerp(uv0, uv1, b), c, tex);
    return;
  }

  // A Sliced image with no sprite or no border falls through to the single quad at the end.
  if (type == ImageType::Sliced && sprite && sprite->border != glm::vec4(0)) {
    // Borders (left, bottom, right, top) in canvas units; shrunk together when the rect is
    // smaller than both borders of an axis.
    glm::vec4 b = sprite->border;
    glm::vec2 s = r.size();
    // Borders of 40 + 40 in a rect 60 wide give kx = 0.75, so each is drawn 30 wide and the middle
    // column is empty.
    float kx = b.x + b.z > s.x ? s.x / (b.x + b.z) : 1;
    float ky = b.y + b.w > s.y ? s.y / (b.y + b.w) : 1;
    float xs[4] = {r.min.x, r.min.x + b.x * kx, r.max.x - b.z * kx, r.max.x};
    float ys[4] = {r.min.y, r.min.y + b.y * ky, r.max.y - b.w * ky, r.max.y};
    glm::vec2 ss = sprite->size;
    // The uvs use the full border even when it is drawn shrunk, so its whole picture stays
    // visible.
    float us[4] = {uv0.x, uv0.x + (uv1.x - uv0.x) * b.x / ss.x,
                   uv1.x - (uv1.x - uv0.x) * b.z / ss.x, uv1.x};
    float vs[4] = {uv0.y, uv0.y + (uv1.y - uv0.y) * b.y / ss.y,
                   uv1.y - (uv1.y - uv0.y) * b.w / ss.y, uv1.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        Quad(out, node, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
             {us[i + 1], vs[j + 1]}, c, tex);
    return;
  }

  Quad(out, node, r.min, r.max, uv0, uv1, c, tex);
}

}  // namespace eng::ui
