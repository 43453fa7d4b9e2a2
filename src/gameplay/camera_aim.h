#pragma once
// Places the round's camera: a lazy side follow and a firm forward follow of the player
// during the run, a blend into the fight framing at the finish, and a slow drift to a
// closing shot when the round is over. Runs late in the frame, after every Update.
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/object/scene_object.h"
#include "src/gameplay/camera_state.h"
#include "src/gameplay/g_model.h"

class CameraAim : public GModel {
public:
  static constexpr float FightBlendTime = 1.0f;
  static constexpr float GameOverBlendTime = 3.0f;

  eng::Ref<eng::SceneObject> locator;
  glm::vec3 startPos{0.0f};
  glm::vec3 startRot{0.0f};  // Euler degrees
  glm::vec3 startPosB{0.0f};
  // The closing shot's offset after a win, when it differs from the one after a loss: the
  // wreck is best seen from behind, the victory dance from the front.
  std::optional<glm::vec3> startPosBVictory;
  glm::vec3 startPosFight{0.0f};
  glm::vec3 startRotFight{0.0f};
  float XFollowWeight = 1;
  float XFollowRad = 3;
  float ZFollowWeight = 1;

  glm::vec3 interLocator{0.0f};
  float mlerpGameOver = 0;
  float mlerpFight = 0;
  CAMERA_STATE camState = CAMERA_STATE::LOBBY;
  bool closingAfterWin = false;
  glm::vec3 prevPos{0.0f};
  glm::quat prevRot{1, 0, 0, 0};

  void Start() override;
  void LateUpdate() override;
  // One placement step with frame time dt (LateUpdate uses the real frame time).
  void Solve(float dt);

  void EnterGameOver(bool victory = false);
  // The offset of the closing shot for the round's result.
  glm::vec3 ClosingOffset() const;
  void EnterFight();
};
