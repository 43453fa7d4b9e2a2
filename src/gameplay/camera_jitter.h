#pragma once
// Continuous small shake of the camera's inner object, with a strong shake blended in for
// a while on request (the player's death).
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "src/gameplay/jit_layer.h"

class CameraJitter : public eng::Component {
public:
  // Light layer parameters, set in the scene.
  float amp = 0.1f;
  float dtime = 0.5f;
  float hardMove1000 = 1.0f;

  float jitLerp = 0;
  float jitTime = 0;
  glm::vec3 startLocalPos{0.0f};

  // The scene's one shaker (nullptr when none), and its two layers.
  static inline CameraJitter* jitCam = nullptr;
  static inline JitLayer lowJit;
  static inline JitLayer hiJit;

  // Starts (or lengthens) a strong shake of sec seconds: full strength while more than
  // 1 s remains, fading out over the last second.
  static void JitIt(float sec);
  void StartShake(float sec);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
