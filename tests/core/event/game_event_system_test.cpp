// The process-wide set of channels.
#include "src/core/event/game_event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

// Pins the names and declaration order of the channels in GameEventSystem, then follows
// subscriptions through the one instance that BroadCastMessage::Eve() hands out. The first test
// builds its own local system and never fires. The second needs a booted scene, since its
// subscriptions belong to scene objects, and it runs in steps: subscribe, fire, destroy the owner,
// fire again, subscribe anew. Each step relies on the counts left by the one before.
TEST(GameEventSystem, FifteenChannelsCreatedInDeclarationOrder) {
  GameEventSystem eve;
  struct Channel {
    // Untyped because the channels carry different payload types and only their positions are
    // compared.
    const void* address;
    const std::string& name;
  };
  // Members are built in declaration order, so rising addresses are the creation order.
  const std::vector<Channel> channels = {
      {&eve.OnBossKilled, eve.OnBossKilled.name()},
      {&eve.OnBossRecieveDamage, eve.OnBossRecieveDamage.name()},
      {&eve.OnBossShot, eve.OnBossShot.name()},
      {&eve.OnCollectGroup, eve.OnCollectGroup.name()},
      {&eve.OnPauseEvent, eve.OnPauseEvent.name()},
      {&eve.OnBuyBullet, eve.OnBuyBullet.name()},
      {&eve.OnButtonPress, eve.OnButtonPress.name()},
      {&eve.OnGameOver, eve.OnGameOver.name()},
      {&eve.OnPlayerInteractItem, eve.OnPlayerInteractItem.name()},
      {&eve.OnPlayerChangeMove, eve.OnPlayerChangeMove.name()},
      {&eve.OnPlayerKilled, eve.OnPlayerKilled.name()},
      {&eve.OnPlayerImpact, eve.OnPlayerImpact.name()},
      {&eve.OnPlayerFinished, eve.OnPlayerFinished.name()},
      {&eve.OnPlayerStopped2Fight, eve.OnPlayerStopped2Fight.name()},
      {&eve.OnPlayerShot, eve.OnPlayerShot.name()},
  };
  const std::vector<std::string> documented = {
      "OnBossKilled",         "OnBossRecieveDamage",   "OnBossShot",     "OnCollectGroup",
      "OnPauseEvent",         "OnBuyBullet",           "OnButtonPress",  "OnGameOver",
      "OnPlayerInteractItem", "OnPlayerChangeMove",    "OnPlayerKilled", "OnPlayerImpact",
      "OnPlayerFinished",     "OnPlayerStopped2Fight", "OnPlayerShot"};
  // Must stop the test on failure, as the loop uses one index for both lists.
  ASSERT_EQ(channels.size(), documented.size());
  for (size_t i = 0; i < channels.size(); ++i) {
    EXPECT_EQ(channels[i].name, documented[i]);
    if (i > 0) {
      EXPECT_LT(channels[i - 1].address, channels[i].address) << documented[i];
    }
  }
}

TEST_F(EngineTest, EveIsOneSystemForTheWholeProcess) {
  BootEmpty();
  GameEventSystem& first = BroadCastMessage::Eve();
  EXPECT_EQ(&first, &BroadCastMessage::Eve());

  // Shared payloads: every handler sees the one instance, and an empty fire is allowed.
  eng::ObjectRef owner(&scene().CreateObject("o"));
  std::vector<const BossRecieveDamage*> seen;
  auto grab = [&](BossRecieveDamagePtr d) { seen.push_back(d.get()); };
  first.OnBossRecieveDamage.AddListener(owner, grab);
  // The same lambda added twice for one owner stays as two entries, hence the two calls expected
  // below; a bound method repeated for one owner is kept once.
  first.OnBossRecieveDamage.AddListener(owner, grab);
  auto payload = std::make_shared<BossRecieveDamage>();
  first.OnBossRecieveDamage.FireEvent(payload);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], payload.get());
  EXPECT_EQ(seen[1], payload.get());

  int killed = 0;
  // Adds 1 for a null payload and 10 for a real one, so the total shows both that the handler ran
  // and what it was given.
  first.OnPlayerKilled.AddListener(owner, [&](EmtyDataPtr d) { killed += d ? 10 : 1; });
  first.OnPlayerKilled.FireEvent(nullptr);
  EXPECT_EQ(killed, 1);

  // Subscriptions of a scene die with it although the channels live on: never called
  // again, and gone once the channel's subscriptions change.
  scene().DestroyImmediate(*scene().Find("o"));
  first.OnBossRecieveDamage.FireEvent(payload);
  first.OnPlayerKilled.FireEvent(nullptr);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(killed, 1);
  eng::ObjectRef next(&scene().CreateObject("next"));
  first.OnPlayerKilled.AddListener(next, [&](EmtyDataPtr) { killed += 100; });
  // One, not two: adding this listener dropped the entry of the destroyed owner. Fires alone leave
  // such entries in place.
  EXPECT_EQ(first.OnPlayerKilled.size(), 1u);
  first.OnPlayerKilled.FireEvent(nullptr);
  // 1 from the first fire plus 100 from the new listener; the old handler, had it still run, would
  // have made it 102.
  EXPECT_EQ(killed, 101);
}

}  // namespace
