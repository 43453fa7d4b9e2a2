#pragma once
// A player model that never moves: it stands at the origin and ignores every request, for a
// scene that needs a player model but no rider (a showcase, a test of the road alone).
#include "engine/object/component.h"
#include "src/gameplay/i_player_model.h"

class PlayerModel2 : public eng::Component, public IPlayerModel {
public:
  glm::vec3 position() const override { return glm::vec3(0.0f); }
  float levelSpeed() const override { return 0; }
  float wheelYaw() const override { return 0; }
  float bodyRoll() const override { return 0; }
  float stoppedPos() const override { return 0; }
  void SetStoppedDist(float) override {}
  void SetPos(const glm::vec3&) override {}
  void Run() override {}
  void Stop() override {}
};
