#pragma once
// Text standing in the 3D scene (labels, the boss's face, titles). It lies in the object's
// xy plane, reading along +x, facing -z (towards a camera that looks along +z), laid out
// with the UI's font module so both share glyph pages.
#include <memory>
#include <string>

#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace eng {

class TextMesh : public Renderer {
public:
  std::string text;
  float characterSize = 0.5f;  // world units per em
  float pixelSize = 64;        // glyph raster size; larger is sharper up close
  Color color;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  std::shared_ptr<Font> font;  // none: the default font
  bool fog = true;

  void Collect(CameraPass& pass) const override;
  // The laid-out size in world units (before the object's scale).
  glm::vec2 Size() const;

private:
  const TextLayout* Layout() const;
  // Layout is cached until the text, size or glyph page changes.
  mutable TextLayout layout_;
  mutable std::string laidText_;
  mutable float laidPixelSize_ = -1;
  mutable int laidAlign_ = -1;
  mutable uint64_t laidVersion_ = ~0ull;
  mutable std::shared_ptr<Font> laidFont_;
};

}  // namespace eng
