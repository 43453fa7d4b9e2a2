/*
 * Runs in rounds: choose a target yaw, wait out the pause, then turn at the chosen speed until the
 * interval is over and choose again.
 */
#include "src/gameplay/anm_torso_rotate.h"

#include <cmath>

#include "engine/object/euler.h"
#include "engine/object/transform.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

void AnmTorsoRotate::Start() { startRot_ = endRot_ = transform().localRotation; }

void AnmTorsoRotate::Update() {
  double now = eng::Time::realtimeSinceStartup();
  if (now < pauseEnd_) return;
  elapsed_ += eng::Time::deltaTime();
  if (elapsed_ > interval_) {
    startRot_ = transform().localRotation;
    // A random value of 0.75 with gradAmp 15 gives a yaw of 7.5.
    float y = gradAmp * (2 * eng::Random::value() - 1);
    endRot_ = eng::EulerDegrees({0, y, 0});
    elapsed_ = 0;
    // From -5 to 7.5 at 30 degrees per second takes about 0.42 s. A speed of 0 or less gives 0,
    // and the branch below then skips the turn.
    interval_ = rotateSpeed > 0 ? std::abs(prevYaw_ - y) / rotateSpeed : 0;
    prevYaw_ = y;
    pauseEnd_ = now + 1 + 2 * eng::Random::value();
  } else if (startRot_ != endRot_ && interval_ > 0) {
    transform().localRotation = glm::slerp(startRot_, endRot_, elapsed_ / interval_);
  }
}
