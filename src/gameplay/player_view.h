#pragma once
// The player's vehicle as seen: follows the model, leans its body, shatters into debris on
// an impact or the player's death, and stops its trail when the boss is beaten.
#include <string>

#include "engine/object/scene_object.h"
#include "src/gameplay/g_model.h"

class PlayerView : public GModel {
public:
  // How long the camera shakes when the robot crashes into an obstacle.
  static constexpr float ImpactShake = 1.0f;

  eng::Ref<eng::SceneObject> pups;  // the body part that leans
  std::string dbScatterModel;       // template of the shattered vehicle
  eng::Ref<eng::SceneObject> FXTrail;

  void Start() override;
  void Update() override;

private:
  void Shatter();
};
