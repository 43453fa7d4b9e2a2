#include "src/editor/ed_section_gen.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"

void EdSectionGen::SetTargetPos(const glm::vec3& pos) {
  if (std::fabs(targetPos - pos.z) <= RebuildDistance) return;
  targetPos = pos.z;
  Rebuild();
}

void EdSectionGen::Rebuild() {
  // At once: the new walls are made in the same call and must not meet the old ones.
  for (const auto& wall : wallList)
    if (eng::SceneObject* w = wall.Get()) scene().DestroyImmediate(*w);
  wallList.clear();
  for (int i = 0; i < WallCount; ++i) {
    eng::SceneObject* w = eng::Templates::Instantiate(wallPrefab, scene());
    if (!w) {
      eng::log::Error("EdSectionGen> no template '" + wallPrefab + "'");
      return;
    }
    w->transform().SetPosition({0, 0, FirstWallZ + WallSpacing * static_cast<float>(i)});
    wallList.emplace_back(w);
  }
}
