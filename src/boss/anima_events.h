#pragma once
// On the boss's gun: its animation's "OnGunPrepared" event (the gun has come out) starts the
// aim at the player, two seconds on the real clock; OnAimed tells the boss it may fire.
#include <string>

#include "engine/anim/animator.h"
#include "engine/event/multicast.h"
#include "engine/object/scene_object.h"
#include "src/gameplay/g_model.h"

class AnimaEvents : public GModel, public eng::AnimationEventReceiver {
public:
  static constexpr const char* GunPreparedEvent = "OnGunPrepared";
  static constexpr float AimTime = 2.0f;
  // The gun is on target once 1/AimRate of the aim has passed.
  static constexpr float AimRate = 1.2f;

  eng::Multicast<> OnAimed;
  eng::Ref<eng::SceneObject> gun;

  void OnGunPrepared();
  void OnAnimationEvent(const std::string& name) override;
  // The gun's direction at the start of the aim and at fraction t of it, towards target.
  static glm::vec3 AimDirection(const glm::vec3& start, const glm::vec3& target, float t);
};
