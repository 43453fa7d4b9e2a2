#pragma once
// A thrown ball: launched from above the robot at the boss's pivot with a little scatter,
// in its colour; it dies on its first contact with anything but the player.
#include <cstdint>

#include "engine/object/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "src/gameplay/g_model.h"

class FireColorBall : public GModel {
public:
  static constexpr glm::vec3 ThrowOffset{0, 1.5f, 0};
  static constexpr float Scatter = 0.5f;
  // A ball that meets nothing is gone after this long.
  static constexpr float MaxLife = 4.0f;

  eng::Ref<eng::ParticleSystem> fxTrail;
  eng::Ref<eng::MeshRenderer> sphere;  // its material is the ball's own copy
  int32_t ColorNum = 0;
  float speed = 50;

  void SetColorNum(int colorNum);
  // Places and launches the ball (when it becomes active).
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

private:
  bool launched_ = false;
  float age_ = 0;
};
