#pragma once
// Named animation states played on an object's child transforms. A state lasts `duration`
// seconds, loops or holds its last pose, and poses the children by keyframe curves (tracks)
// or by a pose function. Play starts a state from its beginning; CrossFade blends from the
// current pose into the new state over a time. Events at normalised times of a state (0..1)
// fire once per pass: to `onEvent` and to every AnimationEventReceiver on the object.
// Enabling the animator again (showing its object) restarts the default state.
// The animator advances and writes its pose in its own Update (the frame's update phase),
// on the scaled clock unless `unscaledTime`; code that must override an animated child does
// so in LateUpdate.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/event/multicast.h"
#include "engine/object/component.h"
#include "engine/object/scene_object.h"

namespace eng {

struct BonePose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// Child path ("" is the animator's own object, "arm/hand" walks down) to local pose. A bone
// looked up for the first time starts from its rest pose (its pose before animation).
class Pose {
public:
  explicit Pose(std::function<BonePose(const std::string&)> rest) : rest_(std::move(rest)) {}
  BonePose& operator[](const std::string& path);
  const std::map<std::string, BonePose>& bones() const { return bones_; }
  std::map<std::string, BonePose>& bones() { return bones_; }

private:
  std::function<BonePose(const std::string&)> rest_;
  std::map<std::string, BonePose> bones_;
};

enum class Channel {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,  // local Euler angles, degrees
  ScaleX,
  ScaleY,
  ScaleZ,
};

struct Track {
  std::string path;
  Channel channel = Channel::PositionX;
  AnimationCurve curve;  // over the state's time in seconds
};

struct AnimationEvent {
  float normalizedTime = 0;
  std::string name;
};

struct AnimatorState {
  std::string name;
  float duration = 1;
  bool loop = false;
  float speed = 1;
  std::vector<Track> tracks;
  // Called after the tracks with the normalised time within the pass (0..1).
  std::function<void(float normalizedTime, Pose& pose)> pose;
  std::vector<AnimationEvent> events;
};

// A component that hears the events of the animator on its object.
class AnimationEventReceiver {
public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

class Animator : public Component {
public:
  // Played when the animator starts; the first state added when empty.
  std::string defaultState;
  float speed = 1;
  bool unscaledTime = false;
  Multicast<std::string> onEvent;

  AnimatorState& AddState(AnimatorState state);
  bool HasState(const std::string& name) const;

  // An unknown state is logged and changes nothing.
  void Play(const std::string& state);
  void CrossFade(const std::string& state, float seconds);

  const std::string& currentStateName() const { return current_.name; }
  bool IsName(const std::string& name) const { return current_.name == name; }
  // Passes played so far plus the fraction of this one: 2.5 is halfway through the third
  // pass of a looping state; a state that does not loop stops at 1.
  float normalizedTime() const;
  bool IsInTransition() const { return fadeLength_ > 0; }

  // Moves on by dt seconds and writes the pose (what Update does with the frame's time).
  void Step(float dt);

  void Start() override;
  // Re-enabled (its object shown again): back to the default state from the start, so the
  // state's events fire again.
  void OnEnable() override;
  void Update() override;

private:
  struct Playing {
    std::string name;
    int state = -1;
    float time = 0;  // seconds since the state began
    bool eventsFromStart = true;
  };
  const AnimatorState* Find(const std::string& name, int* index) const;
  void Sample(const Playing& p, Pose& pose) const;
  void FireEvents(float fromNorm, float toNorm, const AnimatorState& s);
  float Norm(const Playing& p) const;
  BonePose Rest(const std::string& path);
  Transform* Bone(const std::string& path);

  std::vector<AnimatorState> states_;
  Playing current_;
  Playing previous_;
  float fadeLength_ = 0;
  float fadeTime_ = 0;
  int playSerial_ = 0;
  bool begun_ = false;
  std::map<std::string, BonePose> rest_;
  std::map<std::string, Ref<SceneObject>> bones_;
};

}  // namespace eng
