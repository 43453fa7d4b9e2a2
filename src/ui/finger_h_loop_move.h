#pragma once
// A pointing hand that swings from side to side, showing a new player to drag: its anchored
// x follows a sine of the clock, its y stays.
#include "engine/object/component.h"

class FingerHLoopMove : public eng::Component {
public:
  static constexpr float Speed = 4.0f;   // radians per second
  static constexpr float Swing = 40.0f;  // canvas units each way

  void Update() override;
};
