#include "src/boss/fire_color_ball.h"

#include <glm/geometric.hpp>

#include "engine/object/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "src/boss/battle_manager.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"

void FireColorBall::SetColorNum(int colorNum) {
  ColorNum = colorNum;
  eng::Color c = di() ? di()->GetColorByNum(colorNum).ToColor() : eng::Color{1, 1, 1, 1};
  if (fxTrail) fxTrail->startColor = {c.r, c.g, c.b, fxTrail->startColor.a};
  if (sphere && sphere->material) {
    // Every ball has its own colour: its own copy of the template's material.
    auto m = std::make_shared<eng::Material>(*sphere->material);
    m->color = c;
    m->emissive = {c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 1};
    sphere->material = std::move(m);
  }
}

void FireColorBall::OnEnable() {
  if (launched_) return;
  launched_ = true;
  IPlayerModel* player = bot();
  glm::vec3 from = (player ? player->position() : glm::vec3(0.0f)) + ThrowOffset;
  transform().SetPosition(from);
  BattleManager* battle = battleMgr();
  IBoss* boss = battle ? battle->Boss() : nullptr;
  glm::vec3 aim = boss ? boss->GetPivot() : from + glm::vec3(0, 0, 20);
  transform().LookAt(aim + Scatter * eng::Random::onUnitSphere());
  if (auto* body = sceneObject().GetComponent<eng::Rigidbody>())
    body->AddForce(speed * transform().forward(), eng::ForceMode::VelocityChange);
}

void FireColorBall::Update() {
  age_ += eng::Time::deltaTime();
  if (age_ > MaxLife) {
    scene().Destroy(sceneObject());
    return;
  }
  // At 50 units a second the ball moves further in a frame than a plate is thick: its
  // contact volume reaches back over the way it came since the last step.
  if (auto* capsule = sceneObject().GetComponent<eng::CapsuleCollider>()) {
    auto* body = sceneObject().GetComponent<eng::Rigidbody>();
    float step = body ? glm::length(body->velocity) * eng::Time::deltaTime() : 0.0f;
    capsule->direction = eng::CapsuleCollider::Z;
    capsule->height = 2 * capsule->radius + step;
    capsule->center = {0, 0, -0.5f * step};
  }
}

void FireColorBall::OnTriggerEnter(eng::Collider& other) {
  if (other.CompareTag("Player")) return;
  speed = 0;
  if (auto* c = sceneObject().GetComponent<eng::Collider>()) c->SetEnabled(false);
  if (sphere) sphere->sceneObject().SetActive(false);
  scene().Destroy(sceneObject());
}
