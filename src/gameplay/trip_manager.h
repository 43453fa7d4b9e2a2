#pragma once
// The referee of the run: moves the stage's live window along with the player, drives the
// live items and applies each contact by the item's category, detects the finish line and
// shows the stage's hint messages.
#include <glm/vec3.hpp>

#include "src/core/g_model.h"

class IMapItem;

class TripManager : public GModel {
public:
  // The single entry for a contact between the player and an item.
  void CollisionItemTest(IMapItem* item);

  bool IsFinished() const { return isFinished_; }
  bool isBotImpacted() const { return isBotImpacted_; }
  // The z of the finish line: the stage's finish distance (20 without a stage).
  float FinishDist() const;
  glm::vec3 playerPos() const;

  void Start() override;
  void Update() override;

  // The player's contact radius handed to the items.
  static constexpr float PlayerRad = 0.2f;

private:
  void HintCheck();

  bool isFinished_ = false;
  bool isBotImpacted_ = false;
};
