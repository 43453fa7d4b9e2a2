#include "src/stage/stage_group_manager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

StageGroupManager::~StageGroupManager() {
  for (auto& g : groupList) g->DropHandlers();
}

void StageGroupManager::GroupList(const std::vector<ItemHandlerPtr>& coinList) {
  StageGroupInfo::acnum = 0;
  for (auto& g : groupList) g->DropHandlers();
  groupList.clear();
  TotalCoins = static_cast<int32_t>(coinList.size());

  std::vector<const ItemHandlerPtr*> sorted;
  sorted.reserve(coinList.size());
  for (const ItemHandlerPtr& coin : coinList) sorted.push_back(&coin);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ItemHandlerPtr* a, const ItemHandlerPtr* b) {
                     return (*a)->pos.z * 10.0f < (*b)->pos.z * 10.0f;
                   });
  // The lowest z from each coin on: the order by z * 10 may leave coins an ulp apart out
  // of order, so a coin only leaves reach once the lowest z still to come is far enough.
  std::vector<float> lowestAhead(sorted.size());
  float lowest = std::numeric_limits<float>::infinity();
  for (size_t k = sorted.size(); k-- > 0;) {
    float z = (**sorted[k]).pos.z;
    if (!std::isnan(z)) lowest = std::min(lowest, z);
    lowestAhead[k] = lowest;
  }

  // Placed coins that a later coin may still lie closer than JoinDistance to. A coin joins
  // the oldest group with a member that close, so the lowest such group number wins.
  struct Placed {
    glm::vec3 pos;
    size_t group;
  };
  std::deque<Placed> inReach;
  for (size_t k = 0; k < sorted.size(); ++k) {
    const ItemHandlerPtr& coin = *sorted[k];
    while (!inReach.empty() &&
           (std::isnan(inReach.front().pos.z) ||
            lowestAhead[k] - inReach.front().pos.z >= StageGroupInfo::JoinDistance))
      inReach.pop_front();
    size_t group = groupList.size();
    for (const Placed& p : inReach)
      if (p.group < group && StageGroupInfo::Near(p.pos, coin->pos)) group = p.group;
    if (group == groupList.size()) {
      auto g = std::make_shared<StageGroupInfo>();
      g->OnFullCollected = [this](StageGroupInfo& full) { Gr_OnFullCollected(full); };
      groupList.push_back(std::move(g));
    }
    groupList[group]->Append(coin);
    inReach.push_back({coin->pos, group});
  }
}
