#pragma once
// The wall markers: one copy of the wall template every 100 units of road, made again when
// the cursor has moved far enough along the road.
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "src/editor/i_ed_section_gen.h"

class EdSectionGen : public eng::Component, public IEdSectionGen {
public:
  static constexpr int WallCount = 31;
  static constexpr float WallSpacing = 100;
  static constexpr float FirstWallZ = -100;
  static constexpr float RebuildDistance = 5;

  // The template of one marker (engine/object/templates.h).
  std::string wallPrefab = "ed_wall";
  float targetPos = -100;
  std::vector<eng::Ref<eng::SceneObject>> wallList;

  void SetTargetPos(const glm::vec3& pos) override;

private:
  void Rebuild();
};
