#include "src/gameplay/rembo_hm.h"

#include <glm/geometric.hpp>

#include "engine/object/scene_object.h"
#include "engine/object/transform.h"
#include "engine/render/mesh_renderer.h"
#include "src/gameplay/cfg_road.h"

namespace {

// The road's slope (height gained per unit of z) at z, from the road's own height.
float Slope(const CfgRoad& road, float z) {
  constexpr float H = 0.05f;
  return (road.GetUpOffset(z + H) - road.GetUpOffset(z - H)) / (2 * H);
}

}  // namespace

eng::MeshPtr RemboHM::FollowRoad(const eng::Mesh& source, const CfgRoad& road, float objectZ) {
  auto copy = std::make_shared<eng::Mesh>(source);
  for (eng::MeshVertex& v : copy->vertices) {
    float z = objectZ + v.position.z;
    v.position.y += road.GetUpOffset(z);
    // The copy is sheared along the slope; its normals lean with it so that light falls on
    // a climbing surface as on the road under it (no slope: they stay as they were).
    glm::vec3 n(v.normal.x, v.normal.y, v.normal.z - Slope(road, z) * v.normal.y);
    if (glm::length(n) > 0) v.normal = glm::normalize(n);
  }
  copy->MarkChanged();
  return copy;
}

void RemboHM::Start() {
  const CfgRoad* road = cfg ? cfg.get() : roadConfig();
  // The holder carries the material the scene gave it; without one nothing would show.
  auto* holder = sceneObject().GetComponent<eng::MeshRenderer>();
  if (!road || !meshOriginal || !holder) return;
  holder->mesh = FollowRoad(*meshOriginal, *road, transform().position().z);
}
