#pragma once
// A panel's intro: scales and fades the object in from a start state to its resting
// scale and opacity, each time the object becomes active. ResetToStart() puts it back to
// the start state, so deactivating and activating the object plays it again from the top.
// Runs on real time. Its opacity multiplies the object's subtree like a canvas group's,
// on top of any CanvasGroup the object has.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

namespace eng::ui {

class IntroAnimation : public Component {
public:
  float duration = 0.3f;                  // seconds
  float delay = 0;                        // seconds at the start state before it moves
  glm::vec3 fromScale{0.6f, 0.6f, 1.0f};  // times the resting scale
  float fromAlpha = 0;                    // times the resting opacity
  bool playOnEnable = true;

  void Play();          // from the start state
  void ResetToStart();  // start state, not running until played (or enabled)
  void Complete();      // resting state at once
  bool IsPlaying() const { return playing_; }
  float Progress() const;                        // 0..1 of the current run
  float CurrentAlpha() const { return alpha_; }  // what the UI multiplies in

  void Start() override;
  void OnEnable() override;
  void Update() override;

private:
  void Apply(float t);
  glm::vec3 restScale_{1.0f};
  float alpha_ = 1;
  float elapsed_ = 0;
  bool playing_ = false;
  bool started_ = false;  // the resting scale is read at Start, once the builder set it
};

}  // namespace eng::ui
