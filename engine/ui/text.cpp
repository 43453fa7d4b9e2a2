#include "engine/ui/text.h"

#include "engine/core/engine.h"
#include "engine/object/scene_object.h"
#include "engine/ui/canvas.h"

namespace eng::ui {

Font* Text::UsedFont() const { return font ? font.get() : Font::Default().get(); }

const TextLayout& Text::Layout(const UiNode& node) const {
  Font* f = UsedFont();
  if (!f) {
    cache_.layout = {};
    return cache_.layout;
  }
  // Rasterise for the canvas's scale, not the object's: a scale tween would otherwise bake a
  // new glyph page for every size it passes through.
  float pointsPerUnit = 1;
  if (auto* rt = sceneObject().GetComponent<RectTransform>())
    if (auto* cv = rt->FindCanvas()) pointsPerUnit = cv->ScaleFactor();
  float dpi = Engine::HasCurrent() ? Engine::Current().screen().dpiScale() : 1.0f;
  float px = float(Font::PagePixelSize(fontSize * pointsPerUnit * dpi));
  uint64_t version = f->Page(px)->version;
  Cache& k = cache_;
  if (k.text == text && k.fontSize == fontSize && k.pixelSize == px &&
      k.lineSpacing == lineSpacing && k.box == node.local && k.h == alignH && k.v == alignV &&
      k.wrap == wrap && k.font == f && k.pageVersion == version)
    return k.layout;
  TextLayoutSettings s;
  s.size = fontSize;
  s.pixelSize = px;
  s.boxMin = node.local.min;
  s.boxMax = node.local.max;
  s.alignH = alignH;
  s.alignV = alignV;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  k.layout = f->Layout(text, s);
  k.text = text;
  k.fontSize = fontSize;
  k.pixelSize = px;
  k.lineSpacing = lineSpacing;
  k.box = node.local;
  k.h = alignH;
  k.v = alignV;
  k.wrap = wrap;
  k.font = f;
  // Laying out may have added glyphs to the page; remember the version after that.
  k.pageVersion = k.layout.texture ? k.layout.texture->version : version;
  return k.layout;
}

glm::vec2 Text::PreferredSize() const {
  Font* f = UsedFont();
  if (!f) return {0, 0};
  float w = 0;
  if (wrap)
    if (auto* rt = sceneObject().GetComponent<RectTransform>()) w = rt->Size().x;
  return f->Measure(text, fontSize, w);
}

void Text::Populate(DrawList2D& out, const UiNode& node, const Color& c) const {
  const TextLayout& l = Layout(node);
  for (const GlyphQuad& q : l.quads) {
    const glm::vec2 p[4] = {node.ToScreen(q.min), node.ToScreen({q.max.x, q.min.y}),
                            node.ToScreen(q.max), node.ToScreen({q.min.x, q.max.y})};
    const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    out.AddQuad(p, uv, c, l.texture);
  }
}

}  // namespace eng::ui
