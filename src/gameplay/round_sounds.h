#pragma once
// The round's running sounds: the level music on loop and the robot's engine hum, whose
// pitch follows the robot's speed. Both start once the round's sound table is filled and
// stop when the round ends (victory or defeat).
#include "engine/object/component.h"

class RoundSounds : public eng::Component {
public:
  // The hum's pitch standing, and what a speed of the cruising speed adds to it; faster
  // than cruising (a boost) raises it on up to MaxPitch.
  static constexpr float IdlePitch = 0.6f;
  static constexpr float CruisePitchAdd = 0.5f;
  static constexpr float MaxPitch = 1.4f;
  // The hum's clip is louder than the music's; this puts it some 4 dB under the music.
  static constexpr float HumVolume = 0.35f;

  // The hum's pitch for a speed; a cruising speed of 0 or less hums at rest.
  static float HumPitch(float speed, float cruiseSpeed);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void Stop();
  bool started_ = false;
  bool over_ = false;
};
