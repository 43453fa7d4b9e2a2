#pragma once
// The sprites of "ui_atlas": a name, a size in pixels, an optional nine-slice border and the
// code that draws it.
#include <functional>
#include <string>
#include <vector>

#include "paint.h"

namespace atlas {

struct SpriteDef {
  std::string name;
  int width = 0, height = 0;
  vec4 border{0};  // left, bottom, right, top
  std::function<void(Canvas&)> draw;
};

std::vector<SpriteDef> AllSprites();

}  // namespace atlas
