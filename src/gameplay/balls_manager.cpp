/*
 * Keeps completed groups as a stack and hands out their balls from the top. CurrCount here is the
 * total over the stack, while each group counts down its own, so a throw lowers both.
 */
#include "src/gameplay/balls_manager.h"

#include "src/gameplay/game_context.h"
#include "src/gameplay/sound_manager.h"
#include "src/stage/stage_group_info.h"
#include "src/stage/stage_group_manager.h"

void BallsManager::Start() {
  if (di() && di()->GroupManager)
    di()->GroupManager->OnGroupCollected +=
        GroupHandler::Bind<&BallsManager::OnGroupCollected>(*this);
}

void BallsManager::OnGroupCollected(StageGroupInfo& g) {
  // Listeners see the group before it is on the stack.
  OnAddGroup(g);
  // The group must already be owned by a shared_ptr for this call to work.
  colorStack.push_back(g.shared_from_this());
  CurrCount += g.MaxCount;
  SoundManager::Play(SoundManager::get_full_stack);
}

int BallsManager::PopTopBall() {
  if (colorStack.empty()) return -1;
  // A copy of the pointer, so the group is still alive for the listeners and the return after
  // pop_back.
  std::shared_ptr<StageGroupInfo> g = colorStack.back();
  --g->CurrCount;
  --CurrCount;
  if (g->CurrCount == 0) {
    colorStack.pop_back();
    OnDelGroup(*g);
  }
  // The colour repeats every four groups: group 6 has colour 2.
  return g->GroupNum % 4;
}

int BallsManager::PeekTopBallColor() const {
  return colorStack.empty() ? -1 : colorStack.back()->GroupNum % 4;
}

int BallsManager::GroupCount() const {
  return di() && di()->GroupManager ? di()->GroupManager->GroupCount() : 0;
}

int BallsManager::TotalCount() const {
  return di() && di()->GroupManager ? di()->GroupManager->TotalCoins : 0;
}
