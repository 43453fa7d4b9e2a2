#include "src/stage/stage_group_manager.h"

#include <algorithm>

StageGroupManager::~StageGroupManager() {
  for (auto& g : groupList) g->DropHandlers();
}

void StageGroupManager::GroupList(const std::vector<ItemHandlerPtr>& coinList) {
  StageGroupInfo::acnum = 0;
  for (auto& g : groupList) g->DropHandlers();
  groupList.clear();
  TotalCoins = static_cast<int32_t>(coinList.size());

  std::vector<ItemHandlerPtr> sorted = coinList;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ItemHandlerPtr& a, const ItemHandlerPtr& b) {
                     return a->pos.z * 10.0f < b->pos.z * 10.0f;
                   });
  // The farthest z of each group: coins come in z order, so a group whose farthest coin
  // lies JoinDistance or more behind can take no later coin and is passed over at once.
  std::vector<float> farZ;
  for (const ItemHandlerPtr& coin : sorted) {
    bool taken = false;
    for (size_t i = 0; i < groupList.size() && !taken; ++i) {
      if (coin->pos.z - farZ[i] >= StageGroupInfo::JoinDistance) continue;
      if (groupList[i]->TryToAppend(coin)) {
        taken = true;
        farZ[i] = std::max(farZ[i], coin->pos.z);
      }
    }
    if (taken) continue;
    auto g = std::make_shared<StageGroupInfo>();
    g->OnFullCollected = [this](StageGroupInfo& full) { Gr_OnFullCollected(full); };
    g->TryToAppend(coin);
    groupList.push_back(std::move(g));
    farZ.push_back(coin->pos.z);
  }
}
