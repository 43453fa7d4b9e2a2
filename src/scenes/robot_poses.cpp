#include "src/scenes/robot_poses.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/anim/animator.h"
#include "engine/object/euler.h"
#include "engine/object/scene_object.h"
#include "src/scenes/robot_template.h"

namespace RobotPoses {
namespace {

constexpr float Tau = glm::two_pi<float>();

float Ease(float t, float dur) {
  float k = std::clamp(t / dur, 0.0f, 1.0f);
  return k * k * (3 - 2 * k);
}

Pose Run(float t) {
  Pose p;
  float s = std::sin(t * Tau * 2.0f);
  p.rootOffset.y = 0.03f * std::abs(s);
  // The face is -z in the template: a negative pitch leans the body forward.
  p.body = {-10 - 2 * s, 0, 0};
  p.head = {6, 0, 3 * s};
  // Arms swept back, as if leaning into the wind.
  p.armLeft = {-35 - 6 * s, 0, -18};
  p.armRight = {-35 + 6 * s, 0, 18};
  // Five turns a second: the wheel rolls at the cruising speed.
  p.wheel = 360.0f * 5.0f * t;
  return p;
}

Pose HitToHead(float t) {
  Pose p;
  float k = Ease(t, 0.25f);
  p.body = {35 * k, 0, 10 * k};
  p.head = {40 * k, 0, 0};
  p.armLeft = {30 * k, 0, -130 * k};
  p.armRight = {30 * k, 0, 130 * k};
  return p;
}

Pose FallFlat(float t) {
  Pose p;
  float k = Ease(t, 0.4f);
  p.root = {-75 * k, 0, 0};
  p.body = {-10 * k, 0, 0};
  p.head = {-15 * k, 0, 0};
  p.armLeft = {150 * k, 0, -10};
  p.armRight = {150 * k, 0, 10};
  return p;
}

Pose IdleThrow(float t) {
  Pose p;
  float s = std::sin(t * Tau * 0.8f);
  p.rootOffset.y = 0.02f * s;
  p.body = {4, 0, 2 * s};
  p.armLeft = {20, 0, -25};
  p.armRight = {-110, 0, 20};  // raised behind the shoulder, ready to throw
  return p;
}

// Balancing on the spot: the wheel rocks under a body that sways against it, the arms hang
// loose and the head looks about. Every motion repeats within the state's 4 s.
Pose Idle(float t) {
  Pose p;
  float rock = std::sin(t * Tau * 0.5f);
  p.rootOffset.y = 0.015f * std::sin(t * Tau);
  p.body = {-3 * rock, 0, 2 * std::sin(t * Tau * 0.25f)};
  p.head = {4, 18 * std::sin(t * Tau * 0.25f), 0};
  p.armLeft = {8 + 5 * rock, 0, -22};
  p.armRight = {8 - 5 * rock, 0, 22};
  p.wheel = 14 * rock;
  return p;
}

Pose Throw(float t, int side) {
  Pose p;
  // Wind up behind the shoulder, then swing over the head and follow through forward.
  float wind = Ease(t, 0.08f), swing = Ease(t - 0.08f, 0.14f);
  float arm = -150 * wind + 210 * swing;
  p.body = {6 - 16 * swing, float(side) * 12 * swing, 0};
  glm::vec3 throwing{arm, 0, float(side) * 15};
  glm::vec3 other{15, 0, float(-side) * 25};
  p.armLeft = side < 0 ? throwing : other;
  p.armRight = side < 0 ? other : throwing;
  p.armLeft.z = -std::abs(p.armLeft.z);
  p.armRight.z = std::abs(p.armRight.z);
  return p;
}

Pose StumbleBackwards(float t) {
  Pose p;
  float k = Ease(t, 0.35f);
  p.root = {60 * k, 0, 0};
  p.rootOffset = {0, 0, 0.4f * k};
  p.head = {20 * k, 0, 0};
  p.armLeft = {120 * k, 0, -40 * k};
  p.armRight = {120 * k, 0, 40 * k};
  return p;
}

Pose Dance(float t) {
  Pose p;
  float beat = t * Tau * 2.0f;  // 120 beats per minute
  p.root = {0, 25 * std::sin(beat * 0.5f), 0};
  p.rootOffset.y = 0.06f * std::abs(std::sin(beat * 0.5f));
  p.body = {0, 0, 6 * std::sin(beat * 0.5f)};
  p.head = {8 * std::sin(beat), 0, -10 * std::sin(beat * 0.5f)};
  float l = 0.5f + 0.5f * std::sin(beat * 0.5f), r = 1 - l;
  p.armLeft = {0, 0, -(20 + 140 * l)};
  p.armRight = {0, 0, 20 + 140 * r};
  return p;
}

void Write(const Pose& p, eng::Pose& out) {
  eng::BonePose& root = out[""];
  root.position += p.rootOffset;
  // The root pivots at the wheel's contact point, so a fall tips the robot over its wheel.
  root.rotation = root.rotation * eng::EulerDegrees(p.root);
  auto turn = [&](const char* path, const glm::vec3& e) {
    eng::BonePose& b = out[path];
    b.rotation = b.rotation * eng::EulerDegrees(e);
  };
  turn(RobotTemplate::Body, p.body);
  turn(RobotTemplate::Head, p.head);
  turn(RobotTemplate::ArmLeft, p.armLeft);
  turn(RobotTemplate::ArmRight, p.armRight);
  turn(RobotTemplate::Wheel, {p.wheel, 0, 0});
}

}  // namespace

const std::vector<StateInfo>& States() {
  static const std::vector<StateInfo> states{
      {"Run", 1.0f, true},
      {"stumble_hit_to_head", 0.6f, false},
      {"stumble_fall_flat", 0.8f, false},
      {"idle_throw", 1.25f, true},
      {"idle", 4.0f, true},
      {"throw_left", 0.35f, false},
      {"throw_right", 0.35f, false},
      {"stumble_backwards", 0.7f, false},
      {"dancing_swing", 1.0f, true},
  };
  return states;
}

Pose Sample(const std::string& s, float t) {
  if (s == "Run") return Run(t);
  if (s == "stumble_hit_to_head") return HitToHead(t);
  if (s == "stumble_fall_flat") return FallFlat(t);
  if (s == "idle_throw") return IdleThrow(t);
  if (s == "idle") return Idle(t);
  if (s == "throw_left") return Throw(t, -1);
  if (s == "throw_right") return Throw(t, 1);
  if (s == "stumble_backwards") return StumbleBackwards(t);
  if (s == "dancing_swing") return Dance(t);
  return {};
}

eng::Animator& AddAnimator(eng::SceneObject& robotRoot) {
  auto& anim = robotRoot.AddComponent<eng::Animator>();
  for (const StateInfo& info : States()) {
    eng::AnimatorState st;
    st.name = info.name;
    st.duration = info.duration;
    st.loop = info.loop;
    std::string name = info.name;
    float dur = info.duration;
    st.pose = [name, dur](float n, eng::Pose& pose) { Write(Sample(name, n * dur), pose); };
    anim.AddState(std::move(st));
  }
  anim.defaultState = "Run";
  return anim;
}

}  // namespace RobotPoses
