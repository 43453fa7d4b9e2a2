#pragma once
// The referee of the run: moves the stage's live window along with the player, drives the
// live items and applies each contact by the item's category, detects the finish line and
// shows the stage's hint messages.
#include <glm/vec3.hpp>
#include <string>

#include "engine/anim/tween.h"
#include "engine/event/multicast.h"
#include "src/gameplay/g_model.h"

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

  // A hint to show: the localised text and its seconds on screen. The round HUD listens.
  eng::Multicast<const std::string&, float> OnShowMessage;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The player's contact radius handed to the items.
  static constexpr float PlayerRad = 0.2f;
  static constexpr float HintPeriod = 1.0f;
  // Borders close in on the road's middle at this speed after the finish.
  static constexpr float BorderSqueeze = 3.0f;

private:
  void HintCheck();

  // Drives the hint messages: a 1 s step repeated without end.
  eng::Sequence msgSequence;
  bool isFinished_ = false;
  bool isBotImpacted_ = false;
};
