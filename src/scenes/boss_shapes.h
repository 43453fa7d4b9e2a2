#pragma once
// Shapes and looks the boss's templates share: a bevelled box, meshes baked from placed
// parts (one object draws many parts), glowing materials and the soft particle sprites.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace BossShapes {

// A box of full size `size` with its edges and corners rounded by `radius`, each rounding
// cut in `steps` facets.
eng::MeshPtr RoundedBox(glm::vec3 size, float radius, int steps = 3);

// Adds `part` placed by `m` to `into`; call into.MarkChanged() when done.
void Append(eng::Mesh& into, const eng::Mesh& part, const glm::mat4& m);
// The matrix that places a part: moved, turned (Euler degrees), then scaled.
glm::mat4 Place(glm::vec3 pos, glm::vec3 euler = {0, 0, 0}, glm::vec3 scale = glm::vec3(1.0f));

// A lit material that also glows in its own colour by `glow` (0: not at all).
eng::MaterialPtr Glowing(eng::Color c, float glow);
// Drawn at its colour whatever the light: lamps, eyes, the bolt.
eng::MaterialPtr Lamp(eng::Color c);

// White sprites whose alpha draws the shape: a round dot fading to its rim, and a plus.
const eng::TexturePtr& SoftDot();
const eng::TexturePtr& Plus();

}  // namespace BossShapes
