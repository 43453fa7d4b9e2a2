/*
 * Writes the marker's z, rounded to the nearest whole number: 49.6 shows 50.
 */
#include "src/editor/ed_wall_label.h"

#include <cmath>
#include <string>

#include "engine/object/scene_object.h"

void EdWallLabel::Start() {
  if (eng::TextMesh* t = text.Get())
    t->text = std::to_string(static_cast<int>(std::lround(transform().position().z)));
}
