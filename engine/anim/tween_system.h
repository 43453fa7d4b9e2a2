#pragma once
// Plays the tweens, in the frame's task phase (after the timed tasks). Each tween advances
// by the scaled frame time unless SetUpdate(true) puts it on the real clock; the game keeps
// the time scale at 1, so the two only differ for a frame longer than the delta cap. A tween
// made during a frame gets its first step in the next frame. Create the system once per
// engine; Tweens:: functions use the current one.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/tween_node.h"
#include "engine/core/engine_system.h"

namespace eng {

class TweenSystem : public EngineSystem {
public:
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  static TweenSystem* Current();

  SystemOrder order() const override { return SystemOrder::Tweens; }
  void OnTasks(Engine& engine) override;
  // Advances every tween by the given frame times (what OnTasks does with the frame's times).
  void Update(float scaledDt, float unscaledDt, long long frame);

  // Takes a new node and answers its id.
  uint64_t Add(std::unique_ptr<tween_detail::Node> node);
  tween_detail::Node* Find(uint64_t id) const;
  // Moves a top-level, not yet started node out of the list, for a sequence to own.
  std::unique_ptr<tween_detail::Node> TakeForNesting(uint64_t id);

  void Kill(tween_detail::Node& n, bool complete);
  void Complete(tween_detail::Node& n, bool withCallbacks);
  // Returns how many top-level tweens matched.
  int KillTarget(const void* target, bool complete);
  int CompleteTarget(const void* target, bool withCallbacks);
  void KillAll(bool complete);
  bool IsTweening(const void* target) const;
  size_t activeCount() const;

  bool muted() const { return mute_ > 0; }

private:
  struct Busy;
  // Calls act on each live top-level tween of the target (of any target when null).
  int ForEachLive(const void* target, const std::function<void(tween_detail::Node&)>& act);
  void Forget(tween_detail::Node& n);
  void RemoveDead();

  std::vector<std::unique_ptr<tween_detail::Node>> nodes_;
  std::unordered_map<uint64_t, tween_detail::Node*> byId_;
  int mute_ = 0;
  int busy_ = 0;
  TweenSystem* previous_ = nullptr;
};

}  // namespace eng
