/*
 * Keeps a smoothed copy of the locator's position and places the camera relative to it late in
 * each frame. Game events switch camState and start a task that raises a blend weight. Solve reads
 * that weight to mix the follow pose with the fight or closing pose.
 */
#include "src/gameplay/camera_aim.h"

#include <algorithm>
#include <cmath>

#include "engine/object/euler.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/m_task.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void CameraAim::Start() {
  // Starting on the locator avoids a sweep from the origin in the first frames.
  if (locator) interLocator = locator->transform().position();
  Eve().OnGameOver.AddListener(this, [this](bool win) { EnterGameOver(win); });
  Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) { EnterFight(); });
}

void CameraAim::EnterGameOver(bool victory) {
  camState = CAMERA_STATE::GAME_OVER;
  closingAfterWin = victory;
  // The closing blend starts from this pose, so it has to be taken at the moment of the switch.
  prevPos = transform().position();
  prevRot = transform().rotation();
  // Bound to the camera, so a scene left mid-drift leaves no task writing to it.
  MTask::Run(
      this, 0, GameOverBlendTime, [this](float t) { mlerpGameOver = t * t; }, nullptr);
}

glm::vec3 CameraAim::ClosingOffset() const {
  return closingAfterWin && startPosBVictory ? *startPosBVictory : startPosB;
}

void CameraAim::EnterFight() {
  camState = CAMERA_STATE::FIGHT;
  // The curve reaches 1 at t of about 0.95, and the clamp holds it there.
  MTask::Run(
      this, 0, FightBlendTime, [this](float t) { mlerpFight = Clamp01(1.1f * t * t); }, nullptr);
}

void CameraAim::LateUpdate() { Solve(G::deltaTime()); }

void CameraAim::Solve(float dt) {
  if (!locator) return;
  glm::vec3 L = locator->transform().position();
  // The pull grows with the sideways gap. With radius 3, a gap below 0.15 is ignored; a gap of 1.5
  // gives a = 0.5, which at weight 1 and dt 0.02 closes 1 % of it.
  float a = std::abs(interLocator.x - L.x) / XFollowRad;
  if (a < 0.05f) a = 0;
  interLocator.x += (L.x - interLocator.x) * Clamp01(a * XFollowWeight * dt);
  // At weight 1 the share reaches 1 from dt = 0.02 up, so z then follows without lag.
  interLocator.z += (L.z - interLocator.z) * Clamp01(ZFollowWeight * 50.0f * dt);

  glm::vec3 cur = transform().position();
  glm::vec3 P = glm::mix(cur, interLocator - startPos, 0.5f);
  glm::quat R = eng::EulerDegrees(startRot);
  switch (camState) {
    case CAMERA_STATE::FIGHT: {
      glm::vec3 F = interLocator - startPosFight;
      // The fight shot stays on the line x = 0, wherever the player stands.
      F.x = 0;
      transform().SetPosition(glm::mix(P, F, mlerpFight));
      transform().SetRotation(glm::slerp(R, eng::EulerDegrees(startRotFight), Clamp01(mlerpFight)));
      break;
    }
    case CAMERA_STATE::GAME_OVER: {
      glm::vec3 Gp = interLocator - ClosingOffset();
      glm::quat look = R;
      glm::vec3 dir = interLocator - cur;
      // With the camera on the target there is no direction to normalize, so the run rotation is
      // used.
      if (glm::length(dir) > 1e-5f)
        look = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
      transform().SetPosition((cur + glm::mix(prevPos, Gp, mlerpGameOver)) * 0.5f);
      // Doubling the weight finishes the turn when the position blend is only half done.
      transform().SetRotation(glm::slerp(prevRot, look, Clamp01(2.0f * mlerpGameOver)));
      break;
    }
    default:
      transform().SetPosition(P);
      transform().SetRotation(R);
  }
}
