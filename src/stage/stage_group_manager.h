#pragma once
// The coin groups of one stage, rebuilt from the stage's coin list: by the round context
// once before any coin is live, and by the editor after every change of the coins.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/event/multicast.h"
#include "src/stage/stage_group_info.h"

class StageGroupManager {
public:
  // Groups in creation order (group numbers 0, 1, 2, ... after a rebuild).
  std::vector<std::shared_ptr<StageGroupInfo>> groupList;
  // Raised when any group is complete; the ball stack subscribes.
  eng::Multicast<StageGroupInfo&> OnGroupCollected;
  int32_t TotalCoins = 0;

  ~StageGroupManager();

  int GroupCount() const { return static_cast<int>(groupList.size()); }
  // Rebuilds every group from the coins: ordered by z, each joins the oldest group that
  // accepts it, or starts a new one. The old groups no longer report.
  void GroupList(const std::vector<ItemHandlerPtr>& coinList);

private:
  void Gr_OnFullCollected(StageGroupInfo& group) { OnGroupCollected.Invoke(group); }
};
