#pragma once
// The ball stack: each completed coin group becomes one entry of balls of its colour, the
// latest on top; throws take balls from the top entry.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/event/multicast.h"
#include "src/gameplay/g_model.h"

class StageGroupInfo;

class BallsManager : public GModel {
public:
  eng::Multicast<StageGroupInfo&> OnAddGroup;
  eng::Multicast<StageGroupInfo&> OnDelGroup;

  int32_t CurrCount = 0;

  using GroupHandler = eng::Delegate<void(StageGroupInfo&)>;
  void AddOnAddGroup(GroupHandler h) { OnAddGroup += std::move(h); }
  void RemoveOnAddGroup(const GroupHandler& h) { OnAddGroup -= h; }
  void AddOnDelGroup(GroupHandler h) { OnDelGroup += std::move(h); }
  void RemoveOnDelGroup(const GroupHandler& h) { OnDelGroup -= h; }

  // One ball from the top entry: its colour number, or -1 when the stack is empty.
  int PopTopBall();
  int PeekTopBallColor() const;
  int GroupCount() const;
  int TotalCount() const;
  size_t stackSize() const { return colorStack.size(); }

  void Start() override;
  // A group whose last coin was collected.
  void OnGroupCollected(StageGroupInfo& g);

private:
  // Shared with the group manager, so an entry outlives a rebuild of the groups.
  std::vector<std::shared_ptr<StageGroupInfo>> colorStack;
};
