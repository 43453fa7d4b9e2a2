/*
 * Swings the gun from straight up to the player: the animation event starts one timed task, whose
 * ticks turn the gun and whose end raises OnAimed.
 */
#include "src/boss/anima_events.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/euler.h"
#include "src/core/m_task.h"
#include "src/gameplay/i_player_model.h"

glm::vec3 AnimaEvents::AimDirection(const glm::vec3& start, const glm::vec3& target, float t) {
  // At t = 0.5 the weight is 0.6; from t = 0.83 on it stays 1. The mix is not normalised and can
  // pass through zero between opposite directions.
  return glm::mix(start, target, std::clamp(AimRate * t, 0.0f, 1.0f));
}

void AnimaEvents::OnAnimationEvent(const std::string& name) {
  if (name == GunPreparedEvent) OnGunPrepared();
}

void AnimaEvents::OnGunPrepared() {
  if (!gun) return;
  glm::vec3 s = eng::EulerDegrees({-90, 15, 0}) * glm::vec3(0, 0, 1);
  glm::vec3 from = gun->transform().position();
  IPlayerModel* player = bot();
  glm::vec3 to = player ? player->position() : from + glm::vec3(0, 0, -1);
  // Taken once, so the aim does not follow a player who moves later.
  glm::vec3 d = to - from;
  d = glm::length(d) > 1e-5f ? glm::normalize(d) : glm::vec3(0, 0, -1);
  eng::Ref<eng::SceneObject> g = gun;
  MTask::Run(
      this, 0, AimTime,
      [g, s, d](float t) {
        if (!g) return;
        glm::vec3 dir = AimDirection(s, d, t);
        if (glm::length(dir) < 1e-5f) return;
        // The gun's own up keeps the turn smooth; the start points straight up, where the
        // world's up would give no answer.
        eng::Transform& gt = g->transform();
        gt.LookAt(gt.position() + dir, gt.up());
      },
      [this] { OnAimed(); });
}
