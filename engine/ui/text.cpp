/*
 * Lays the string out in the object's own space, keeps the result, and emits it as textured quads.
 * Populate calls Layout, which rebuilds only when an input has changed, then draws the same quads
 * for shadow, rim and text with different offsets and colours.
 */
#include "engine/ui/text.h"

#include "engine/core/engine.h"
#include "engine/object/scene_object.h"
#include "engine/ui/canvas.h"

namespace eng::ui {

Font* Text::UsedFont() const { return font ? font.get() : Font::Default().get(); }

// The returned reference points into the cache, so the next call may overwrite what it shows.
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
  // The box is relative to the pivot, so moving or rotating the object changes only toScreen and
  // keeps the layout. Any new setting that affects layout must be added to this comparison and to
  // the copies below.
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

namespace {

void Glyphs(DrawList2D& out, const UiNode& node, const TextLayout& l, glm::vec2 offset,
            const Color& c) {
  for (const GlyphQuad& q : l.quads) {
    // The offset is added before the mapping to the screen, so shadow and rim turn and scale with
    // the object.
    glm::vec2 a = q.min + offset, b = q.max + offset;
    const glm::vec2 p[4] = {node.ToScreen(a), node.ToScreen({b.x, a.y}), node.ToScreen(b),
                            node.ToScreen({a.x, b.y})};
    const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    out.AddQuad(p, uv, c, l.texture);
  }
}

// An extra colour at the text's opacity (its own alpha times the final colour's).
Color Faded(Color extra, const Color& text) {
  // A shadow of alpha 0.5 on a text at 0.4 is drawn at 0.2.
  extra.a *= text.a;
  return extra;
}

}  // namespace

// Draws back to front, so the order of the passes matters. With shadow and rim on, each glyph
// costs ten quads: one, eight and one.
void Text::Populate(DrawList2D& out, const UiNode& node, const Color& c) const {
  const TextLayout& l = Layout(node);
  if (l.quads.empty()) return;
  if (shadowColor.a > 0) Glyphs(out, node, l, shadowOffset, Faded(shadowColor, c));
  if (outlineColor.a > 0 && outlineWidth > 0) {
    // The factor is about 1 / sqrt(2), which keeps the diagonal copies as far out as the straight
    // ones: width 2 gives (1.41, 1.41), length 2.
    const float d = outlineWidth, k = outlineWidth * 0.7071f;
    const glm::vec2 around[8] = {{d, 0},  {k, k},   {0, d},  {-k, k},
                                 {-d, 0}, {-k, -k}, {0, -d}, {k, -k}};
    Color rim = Faded(outlineColor, c);
    for (glm::vec2 o : around) Glyphs(out, node, l, o, rim);
  }
  Glyphs(out, node, l, {0, 0}, c);
}

}  // namespace eng::ui
