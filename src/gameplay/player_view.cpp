/*
 * Shows the model's state on the scene object: Update copies position and lean each frame, while
 * bus events break the vehicle up or stop its trail.
 */
#include "src/gameplay/player_view.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/particle_system.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/camera_jitter.h"
#include "src/gameplay/i_player_model.h"

void PlayerView::Start() {
  Eve().OnPlayerImpact.AddListener(this, [this](EmtyDataPtr) {
    Shatter();
    // A crash into an obstacle shakes the camera as the boss's shot does.
    CameraJitter::JitIt(ImpactShake);
  });
  Eve().OnPlayerKilled.AddListener(this, [this](EmtyDataPtr) { Shatter(); });
  Eve().OnBossKilled.AddListener(this, [this](EmtyDataPtr) {
    if (FXTrail)
      if (auto* ps = FXTrail->GetComponentInChildren<eng::ParticleSystem>(true)) ps->Stop();
  });
}

void PlayerView::Update() {
  IPlayerModel* model = bot();
  if (!model) return;
  // Only a tenth of the roll is shown, with the sign turned: a roll of 35 leans the part by -3.5
  // degrees.
  if (pups)
    pups->transform().localRotation =
        glm::angleAxis(glm::radians(-0.1f * model->bodyRoll()), glm::vec3(0, 0, 1));
  transform().SetPosition(model->position());
}

void PlayerView::Shatter() {
  // An impact and a death may both arrive; the object is already inactive for the second, so the
  // debris appears once.
  if (!sceneObject().activeSelf()) return;
  glm::vec3 at = transform().position();
  sceneObject().SetActive(false);
  if (dbScatterModel.empty()) return;
  if (eng::SceneObject* d = eng::Templates::Instantiate(dbScatterModel, scene())) {
    d->transform().SetPosition(at);
    d->transform().SetRotation(glm::quat(1, 0, 0, 0));
  }
}
