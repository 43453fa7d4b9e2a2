#pragma once
// A text in the object's rect, laid out with the UI font (DejaVu Sans unless set), aligned
// in the rect and wrapped at its width when `wrap` is on. The size is in canvas units; the
// glyphs are rasterised at the size they have on the screen.
#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

class Text : public Graphic {
public:
  std::string text;
  float fontSize = 40;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;
  float lineSpacing = 1;
  std::shared_ptr<Font> font;  // none: Font::Default()

  // The layout in the object's own space (origin at the pivot), as it is drawn.
  const TextLayout& Layout(const UiNode& node) const;
  // Size of the text with the current settings, wrapped at the rect's width when `wrap`.
  glm::vec2 PreferredSize() const;

  void Populate(DrawList2D& out, const UiNode& node, const Color& c) const override;

private:
  Font* UsedFont() const;
  struct Cache {
    std::string text;
    float fontSize = 0, pixelSize = 0, lineSpacing = 0;
    Rect box;
    TextAlignH h{};
    TextAlignV v{};
    bool wrap = false;
    const Font* font = nullptr;
    uint64_t pageVersion = ~0ull;
    TextLayout layout;
  };
  mutable Cache cache_;
};

}  // namespace eng::ui
