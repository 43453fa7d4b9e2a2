#pragma once
// How a surface looks. Materials are shared: every renderer that holds the same pointer
// changes colour together (all coins of one colour group share one).
#include <memory>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace eng {

struct Material {
  Color color;                 // multiplied with the texture; alpha is the opacity
  TexturePtr texture;          // none: plain colour
  bool lit = true;             // false: drawn at its own colour, no light
  bool transparent = false;    // blended and drawn after the opaque pass, far to near
  Color emissive{0, 0, 0, 1};  // added after lighting: glowing beams and lamps
  bool doubleSided = false;
  bool fog = true;

  float opacity() const { return color.a; }
  void SetOpacity(float a) { color.a = a; }
  // Blended when asked for, or as soon as it is see-through.
  bool blended() const { return transparent || color.a < 1.0f; }

  static std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
  }
  static std::shared_ptr<Material> Unlit(Color c) {
    auto m = Lit(c);
    m->lit = false;
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
