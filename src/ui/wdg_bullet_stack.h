#pragma once
// The ball count: the number of balls on the stack and a bar whose height grows with it
// (one bar height per coin group of the stage). On the tutorial stage it fades in late, once
// the player has learnt to steer. A throw with nothing to throw replays its intro, a pulse
// that points at the empty stack.
#include <cstdint>

#include "engine/anim/animation_curve.h"
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "src/gameplay/g_model.h"

class Wdg_BulletStack : public GModel {
public:
  static constexpr float TutorDelay = 15.0f;
  static constexpr float FadeInTime = 0.5f;
  static constexpr float BarTime = 0.15f;

  eng::Ref<eng::ui::Text> coinCount;
  eng::Ref<eng::SceneObject> coinBar;
  eng::Ref<eng::ui::CanvasGroup> canvas;
  // Scale over the progress of the fade-in, 0 to 1.
  eng::AnimationCurve popUpCurve;

  // Shows a ball count: the text and the bar's target height.
  void OnChangeCount(int32_t jcount, int32_t prev);

  void Start() override;
  // The ball manager tells no one when its count changes: the widget looks once a frame.
  void LateUpdate() override;

private:
  int32_t shown_ = 0;
};
