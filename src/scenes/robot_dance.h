#pragma once
// A happy dance for the robot template: it sways on its wheel, bobs to the beat, waves its
// arms in turn and nods. Procedural, so it needs no animation clips.
#include "engine/object/component.h"
#include "src/scenes/robot_template.h"

class RobotDance : public eng::Component {
public:
  float beatsPerMinute = 120.0f;
  float swayDegrees = 25.0f;  // yaw of the whole robot, once per two beats
  float bobHeight = 0.06f;
  float armLiftDegrees = 140.0f;

  void Awake() override;
  void Update() override;
  float phase() const { return phase_; }  // beats since the dance started

private:
  void Pose();
  RobotParts parts_;
  float phase_ = 0;
  float bodyBaseY_ = 0;
};
