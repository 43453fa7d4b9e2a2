/*
 * Counts a group's coins down and reports the group when the last one is collected.
 */
#include "src/stage/stage_group_info.h"

void StageGroupInfo::Append(const ItemHandlerPtr& coin) {
  MaxCount += 1;
  CurrCount += 1;
  coinList.push_back(coin);
  coin->SetGroup(shared_from_this());
  // Held weakly, since a strong pointer would close a cycle through coinList.
  std::weak_ptr<StageGroupInfo> self = weak_from_this();
  coin->OnCollected = [self] {
    if (auto g = self.lock()) g->CountDown();
  };
}

void StageGroupInfo::CountDown() {
  bool last = CurrCount == 1;
  CurrCount -= 1;
  if (!last) return;
  // Refilled before the call, so the handler of a three-coin group sees 3, not 0.
  CurrCount = MaxCount;
  if (OnFullCollected) OnFullCollected(*this);
}
