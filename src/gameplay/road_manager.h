#pragma once
// Lays out the scenery along the road: a wall segment every 100 units ahead of the player,
// clouds on both sides, and the start and finish gates.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "src/gameplay/g_model.h"

class RoadManager : public GModel {
public:
  static constexpr int32_t SegmentLen = 100;

  // Template names, set in the scene.
  std::string wallLine;
  std::string startStageSplitter;
  std::string finishStageSplitter;
  std::vector<std::string> cloud;

  int32_t nextPos = 0;
  float prevPlayerPos = 0;

  void Start() override;
  void Update() override;

private:
  void GenerationStep();
  void AddCloud(bool left);
  eng::SceneObject* Place(const std::string& tmpl, const glm::vec3& pos, int32_t invisDist);
};
