#pragma once
// Pieces the scene templates build from: a drawn part under a parent.
#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

namespace TemplateParts {

// A child that draws mesh with mat, placed, scaled and turned (Euler degrees) in its parent.
eng::SceneObject& Part(eng::Scene& s, eng::SceneObject& parent, const char* name,
                       const eng::MeshPtr& mesh, const eng::MaterialPtr& mat, glm::vec3 pos,
                       glm::vec3 scale, glm::vec3 euler = {0, 0, 0});

}  // namespace TemplateParts
