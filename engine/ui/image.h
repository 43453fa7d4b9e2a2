#pragma once
// A sprite or a plain colour in the object's rect. Sliced draws the sprite's nine-slice
// border at its own size and stretches the middle; Filled draws the part given by
// `fillAmount` (a progress bar).
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite_atlas.h"

namespace eng::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
  SpritePtr sprite;  // none: a plain colour rectangle
  ImageType type = ImageType::Simple;
  float fillAmount = 1;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool preserveAspect = false;

  // "atlas#sprite"; an unknown name leaves no sprite (and logs one warning).
  void SetSprite(const std::string& compositeName);
  // Sizes the rect to the sprite's pixel size.
  void SetNativeSize();

  void Populate(DrawList2D& out, const UiNode& node, const Color& c) const override;
};

}  // namespace eng::ui
