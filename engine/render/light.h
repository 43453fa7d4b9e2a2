#pragma once
// The scene's directional light, shining along its object's forward axis, plus the ambient
// colour that lights every lit surface from all sides. The first active one is used.
#include "engine/object/component.h"
#include "engine/render/color.h"

namespace eng {

class Light : public Component {
public:
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  Color ambient{0.4f, 0.4f, 0.45f, 1};
};

}  // namespace eng
