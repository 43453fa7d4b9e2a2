#pragma once
// A text in the object's rect, laid out with the UI font (DejaVu Sans unless set), aligned
// in the rect and wrapped at its width when `wrap` is on. The size is in canvas units; the
// glyphs are rasterised at the size they have on the screen.
//
// A text that must read on any background gets a rim and a drop shadow: copies of its glyphs
// in the outline colour, moved outlineWidth canvas units in eight directions, and one in the
// shadow colour moved by shadowOffset, all drawn before the text in the same draw list.
// Either is off while its colour is fully transparent; both fade with the text's opacity.
#include <glm/vec2.hpp>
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
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  Color shadowColor{0, 0, 0, 0};
  glm::vec2 shadowOffset{0, -4};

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
