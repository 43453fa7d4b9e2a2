#pragma once
// Orbits its object around the parent's vertical axis at radius polarH, facing outwards.
#include "engine/object/component.h"

class PlateRotator : public eng::Component {
public:
  // Degrees per second.
  float rotSpeed = 0;
  float polarH = 0;
  // Start angle, degrees.
  float polarR = 0;
  float currRot = 0;

  void Start() override;
  void Update() override;
  void Apply();
};
