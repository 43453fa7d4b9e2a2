/*
 * Drives a panel's scale and opacity from one elapsed time. Play, ResetToStart and Complete set
 * the clock, Update advances it, and Apply turns progress into the two values.
 */
#include "engine/ui/intro_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/object/scene_object.h"
#include "engine/time/time.h"

namespace eng::ui {
namespace {

// A little overshoot makes the pop read as a pop.
float OutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

void IntroAnimation::Start() {
  // The scale the panel was built with is where the intro ends.
  restScale_ = transform().localScale;
  started_ = true;
  Apply(Progress());
}

void IntroAnimation::OnEnable() {
  if (playOnEnable) Play();
}

void IntroAnimation::Play() {
  elapsed_ = 0;
  playing_ = true;
  Apply(0);
}

void IntroAnimation::ResetToStart() {
  elapsed_ = 0;
  playing_ = false;
  Apply(0);
}

void IntroAnimation::Complete() {
  playing_ = false;
  elapsed_ = delay + duration;
  Apply(1);
}

float IntroAnimation::Progress() const {
  // Without a duration the panel jumps to its end once the delay is over, and nothing is divided
  // by zero.
  if (duration <= 0) return elapsed_ >= delay ? 1.0f : 0.0f;
  return std::clamp((elapsed_ - delay) / duration, 0.0f, 1.0f);
}

void IntroAnimation::Update() {
  if (!playing_) return;
  elapsed_ += Time::unscaledDeltaTime();
  float t = Progress();
  Apply(t);
  if (t >= 1) playing_ = false;
}

void IntroAnimation::Apply(float t) {
  // Until Start has read the resting scale there is nothing to scale from; Start then applies the
  // progress reached so far.
  if (!started_) return;
  float s = OutBack(t), a = OutQuad(t);
  // OutBack passes 1 before settling there, so the scale overshoots; OutQuad does not, so the
  // opacity stays between its ends.
  transform().localScale = restScale_ * (fromScale + (glm::vec3(1.0f) - fromScale) * s);
  alpha_ = fromAlpha + (1 - fromAlpha) * a;
}

}  // namespace eng::ui
