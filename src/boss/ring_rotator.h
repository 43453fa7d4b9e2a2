#pragma once
// Turns an armour piece about the vertical axis: a full turn times the curve at the real
// time over the period, the curve repeating past its end.
#include "engine/anim/animation_curve.h"
#include "src/gameplay/g_model.h"

class RingRotator : public GModel {
public:
  float periodTime = 1;
  eng::AnimationCurve cv = eng::AnimationCurve::Linear(0, 0, 1, 1);

  // The piece's turn in degrees at real time t.
  float AngleAt(double t) const;

  void Start() override;
  void Update() override;
};
