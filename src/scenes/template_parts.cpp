/*
 * Creates a named child under the given parent, sets its local position, scale and Euler turn,
 * then attaches a renderer for the mesh and material. The returned reference lets the caller add
 * more.
 */
#include "src/scenes/template_parts.h"

#include "engine/object/scene.h"
#include "engine/render/mesh_renderer.h"

namespace TemplateParts {

eng::SceneObject& Part(eng::Scene& s, eng::SceneObject& parent, const char* name,
                       const eng::MeshPtr& mesh, const eng::MaterialPtr& mat, glm::vec3 pos,
                       glm::vec3 scale, glm::vec3 euler) {
  eng::SceneObject& o = s.CreateObject(name, &parent);
  o.transform().localPosition = pos;
  o.transform().localScale = scale;
  o.transform().SetLocalEulerAngles(euler);
  o.AddComponent<eng::MeshRenderer>(mesh, mat);
  return o;
}

}  // namespace TemplateParts
