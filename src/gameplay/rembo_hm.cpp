#include "src/gameplay/rembo_hm.h"

#include "engine/object/scene_object.h"
#include "engine/object/transform.h"
#include "engine/render/mesh_renderer.h"
#include "src/gameplay/cfg_road.h"

eng::MeshPtr RemboHM::FollowRoad(const eng::Mesh& source, const CfgRoad& road, float objectZ) {
  auto copy = std::make_shared<eng::Mesh>(source);
  for (eng::MeshVertex& v : copy->vertices)
    v.position.y += road.GetUpOffset(objectZ + v.position.z);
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
