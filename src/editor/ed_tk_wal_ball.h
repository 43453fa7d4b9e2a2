/*
 * Keeps the cursor, the posts and the speed between presses, so that create can read them
 * together. The panel's events drive it from construction to destruction.
 */
#pragma once
// The walking ball's kit: posts placed as for the laser, and the ball's speed, 1 to 3.
#include <glm/vec3.hpp>
#include <string>

#include "src/editor/ed_live_ref.h"
#include "src/editor/ed_tk_two_points.h"
#include "src/editor/i_ed_tool_kit.h"
#include "src/editor/i_walk_ball_hud.h"
#include "src/stage/item_walk_ball.h"

class Stage;

class EdTkWalBall : public IEdToolKit {
public:
  EdTkWalBall(std::string itemID, IWalkBallHUD* hud, Stage* stage, IWalkBall* viz);
  ~EdTkWalBall() override;
  // The panel's handlers point at this very object; a copy would get no presses.
  EdTkWalBall(const EdTkWalBall&) = delete;
  EdTkWalBall& operator=(const EdTkWalBall&) = delete;

  eng::SceneObject* GetVControl() override;
  void SetCursorPos(const glm::vec3& pos) override { cursorPos_ = pos; }
  void DestroyIt() override;

  void MControl_OnPlaceAPoint();
  void MControl_OnPlaceBPoint();
  void Vcontrol_OnSpeedDec();
  void Vcontrol_OnSpeedInc();
  void MControl_OnCreate();

  int ballSpeed() const { return ballSpeed_; }
  const EdTkTwoPoints& points() const { return points_; }

private:
  void Reset();
  void StepSpeed(int by);

  std::string itemID_;
  EdLiveRef<IWalkBallHUD> hud_;
  // Not owned; create does nothing when it is null.
  Stage* stage_;
  EdLiveRef<IWalkBall> viz_;
  // Starts at z 0, so a post placed before the first cursor update still counts as missing.
  glm::vec3 cursorPos_{0.0f};
  EdTkTwoPoints points_;
  int ballSpeed_ = 1;
};
