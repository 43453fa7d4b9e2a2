#pragma once
// Inside the tween system: the playing nodes behind the handles. A node plays its loops on
// its own timeline (time since its delay ended); a sequence drives its children's timelines.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/object/object.h"
#include "engine/object/scene_object.h"

namespace eng::tween_detail {

// Times closer than this count as equal (a tenth of a millisecond).
constexpr float TimeEpsilon = 1e-4f;

// Runs a tween callback unless callbacks are muted (Complete without callbacks); an error
// it throws is logged.
void Fire(const TweenCallback& fn, const char* what);

struct Node {
  virtual ~Node() = default;

  uint64_t id = 0;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  std::optional<AnimationCurve> easeCurve;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool autoKill = true;
  const void* target = nullptr;
  bool linked = false;
  Ref<SceneObject> link;
  // The object the setter writes into: once it is gone the tween dies quietly.
  bool guarded = false;
  Ref<SceneObject> guard;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  bool nested = false;
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;
  long long createdFrame = 0;
  float delayLeft = 0;
  float time = 0;  // loop * duration + pos
  int loop = 0;
  float pos = 0;

  bool Finite() const { return loops >= 0; }
  int FiniteLoops() const { return loops < 1 ? 1 : loops; }
  float Total() const { return duration * FiniteLoops(); }
  bool Lost() const { return (linked && !link) || (guarded && !guard); }
  float Eased(float t) const;

  // Moves forward to time t, firing loop and completion callbacks on the way.
  void Seek(float t);
  // Moves back to time t (a yoyo sequence playing a child backwards); no callbacks.
  void SeekBack(float t);
  // Back to the start of loop 0, showing the start values.
  void Rewind();
  void Begin();

  // Shows the state at pos (0..duration) of the given loop; from < 0 means the loop just began.
  virtual void Render(float from, float to, int loopIndex) = 0;
  virtual void Startup() {}
  virtual void OnLoopBegin(int) {}
  virtual void RewindChildren() {}
  // Puts incremental loops back to the first loop and shows the start.
  virtual void ShowStart() {}

  bool rendered = false;  // the current loop has been shown at least once
};

template <class T>
struct ValueNode : Node {
  std::function<T()> get;
  std::function<void(const T&)> set;
  std::function<T(const T&, const T&, float)> lerp;
  // b + (b - a): the next loop's end for incremental loops; null when not supported.
  std::function<T(const T& a, const T& b)> extrapolate;
  T from{}, to{}, startValue{}, endValue{};
  bool fromGiven = false;

  void Startup() override {
    if (!fromGiven && get && !Lost()) from = get();
    startValue = from;
    endValue = to;
  }
  void OnLoopBegin(int) override {
    if (loopType == LoopType::Incremental && extrapolate) {
      T next = extrapolate(startValue, endValue);
      startValue = endValue;
      endValue = next;
    }
  }
  void ShowStart() override {
    startValue = from;
    endValue = to;
    Render(0, 0, 0);
  }
  void Render(float, float to_, int loopIndex) override {
    if (Lost()) return;
    float t = duration > 0 ? to_ / duration : 1.0f;
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
    set(lerp(startValue, endValue, Eased(t)));
  }
};

struct ShakeNode : Node {
  // capture remembers the start; apply shows start + offset (a zero offset: exactly the start).
  std::function<void()> capture;
  std::function<void(const glm::vec3& offset, bool snapping)> apply;
  glm::vec3 strength{1.0f};
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
  std::vector<glm::vec3> points;  // offsets; the first and last are zero

  void Startup() override;
  void ShowStart() override { Render(0, 0, 0); }
  void Render(float from, float to, int loopIndex) override;
};

struct SequenceNode : Node {
  struct Item {
    float at = 0;
    std::unique_ptr<Node> node;
    float last = -1;
  };
  struct Call {
    float at = 0;
    TweenCallback fn;
  };
  std::vector<Item> items;
  std::vector<Call> calls;
  float lastAt = 0;

  void Render(float from, float to, int loopIndex) override;
  void OnLoopBegin(int) override;
  void RewindChildren() override;
  void Place(float at, std::unique_ptr<Node> n);
  void Shift(float by);
};

}  // namespace eng::tween_detail
