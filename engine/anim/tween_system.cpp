#include "engine/anim/tween_system.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {
namespace {
TweenSystem* gCurrent = nullptr;
// Ids are unique for the whole process, so a handle kept past its system never finds a
// tween of the next one.
uint64_t gNextId = 1;
}  // namespace

using tween_detail::Fire;
using tween_detail::Node;

TweenSystem::TweenSystem() : previous_(gCurrent) { gCurrent = this; }

TweenSystem::~TweenSystem() {
  if (gCurrent == this) gCurrent = previous_;
}

TweenSystem* TweenSystem::Current() { return gCurrent; }

void TweenSystem::OnTasks(Engine& engine) {
  const FrameTime& t = engine.time();
  Update(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

// Nodes are freed only when no call of the system is running, so a callback may kill,
// complete or nest any tween, its own included.
struct TweenSystem::Busy {
  explicit Busy(TweenSystem& s) : sys(s) { ++sys.busy_; }
  ~Busy() {
    if (--sys.busy_ == 0) sys.RemoveDead();
  }
  TweenSystem& sys;
};

void TweenSystem::Update(float scaledDt, float unscaledDt, long long frame) {
  Busy busy(*this);
  // Tweens added by a callback during this pass wait for the next frame.
  size_t n = nodes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!nodes_[i]) continue;
    Node& nd = *nodes_[i];
    if (nd.killed || nd.createdFrame == frame) continue;
    if (nd.Lost()) {
      Kill(nd, false);
      continue;
    }
    if (nd.paused || nd.completed) continue;
    float dt = nd.unscaled ? unscaledDt : scaledDt;
    if (nd.delayLeft > 0) {
      nd.delayLeft -= dt;
      if (nd.delayLeft > 0) continue;
      dt = -nd.delayLeft;
      nd.delayLeft = 0;
    }
    nd.Seek(nd.time + dt);
    if (nd.completed && nd.autoKill && !nd.killed) Kill(nd, false);
  }
}

uint64_t TweenSystem::Add(std::unique_ptr<Node> node) {
  node->id = gNextId++;
  node->delayLeft = node->delay;
  node->createdFrame = Engine::HasCurrent() ? Engine::Current().time().frameCount : 0;
  byId_[node->id] = node.get();
  nodes_.push_back(std::move(node));
  return nodes_.back()->id;
}

Node* TweenSystem::Find(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->killed ? nullptr : it->second;
}

std::unique_ptr<Node> TweenSystem::TakeForNesting(uint64_t id) {
  Busy busy(*this);
  for (auto& slot : nodes_) {
    if (slot && slot->id == id) {
      if (slot->started || slot->killed || slot->nested) return nullptr;
      std::unique_ptr<Node> out = std::move(slot);
      out->nested = true;
      // The empty slot is erased with the dead ones.
      slot = nullptr;
      return out;
    }
  }
  return nullptr;
}

void TweenSystem::Kill(Node& n, bool complete) {
  if (n.killed) return;
  Busy busy(*this);
  if (complete && !n.completed) Complete(n, true);
  // Completing ran callbacks, and an auto-kill tween kills itself there: it may be dead now,
  // and its kill callback must not run twice.
  if (n.killed) return;
  n.killed = true;
  Fire(n.onKill, "Tween.OnKill");
}

void TweenSystem::Complete(Node& n, bool withCallbacks) {
  if (n.killed || n.nested) return;
  Busy busy(*this);
  if (!withCallbacks) ++mute_;
  n.delayLeft = 0;
  if (!n.completed) {
    if (n.Finite()) {
      n.Seek(n.Total());
    } else {
      // Endless loops end at the end of the loop they are in.
      n.Begin();
      n.Render(n.rendered ? n.pos : -1, n.duration, n.loop);
      n.rendered = true;
      n.pos = n.duration;
      n.time = float(n.loop) * n.duration + n.pos;
      // Render ran the tween's update callbacks, which may have killed it.
      if (!n.killed) {
        n.completed = true;
        Fire(n.onComplete, "Tween.OnComplete");
      }
    }
  }
  if (!withCallbacks) --mute_;
  if (n.autoKill) Kill(n, false);
}

// Picks by id first, so a callback of one tween may free the others.
int TweenSystem::ForEachLive(const void* target, const std::function<void(Node&)>& act) {
  Busy busy(*this);
  std::vector<uint64_t> ids;
  for (auto& n : nodes_)
    if (n && !n->killed && (!target || n->target == target)) ids.push_back(n->id);
  int count = 0;
  for (uint64_t id : ids)
    if (Node* n = Find(id)) {
      act(*n);
      ++count;
    }
  return count;
}

int TweenSystem::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  return ForEachLive(target, [&](Node& n) { Kill(n, complete); });
}

int TweenSystem::CompleteTarget(const void* target, bool withCallbacks) {
  if (!target) return 0;
  return ForEachLive(target, [&](Node& n) { Complete(n, withCallbacks); });
}

void TweenSystem::KillAll(bool complete) {
  ForEachLive(nullptr, [&](Node& n) { Kill(n, complete); });
}

bool TweenSystem::IsTweening(const void* target) const {
  return target && std::any_of(nodes_.begin(), nodes_.end(), [&](const auto& n) {
           return n && !n->killed && n->target == target;
         });
}

size_t TweenSystem::activeCount() const {
  return size_t(
      std::count_if(nodes_.begin(), nodes_.end(), [](const auto& n) { return n && !n->killed; }));
}

void TweenSystem::Forget(Node& n) {
  byId_.erase(n.id);
  if (auto* seq = dynamic_cast<tween_detail::SequenceNode*>(&n))
    for (auto& it : seq->items) Forget(*it.node);
}

void TweenSystem::RemoveDead() {
  auto dead = [](const std::unique_ptr<Node>& n) { return !n || n->killed; };
  for (auto& n : nodes_)
    if (n && n->killed) Forget(*n);
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), dead), nodes_.end());
}

}  // namespace eng
