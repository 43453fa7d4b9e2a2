// The round's effects: the throw sound varies with every hit and stays silent on a miss; the
// boss's end plays the winner's sound, showers confetti over the robot and vibrates a second
// later.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_source.h"
#include "engine/object/scene.h"
#include "engine/platform/haptics.h"
#include "engine/render/particle_system.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/round_templates.h"
#include "support/round_fixture.h"

namespace {

TEST_F(RoundTest, EveryHitSoundsItsOwnWayAndAMissIsSilent) {
  Open("101.json");
  Frames(2);
  eng::AudioSource* shoot = SoundManager::shoot.Get();
  ASSERT_TRUE(shoot);
  auto& eve = BroadCastMessage::Eve();

  // The miss comes before any hit, so a playing source here could only have been started by the
  // miss itself.
  eve.OnPlayerShot.FireEvent(PlayerShot{true, true});
  EXPECT_FALSE(shoot->isPlaying()) << "a miss plays nothing";

  // Distinct pairs of pitch and volume. Six throws must give at least four of them, which leaves
  // room for a chance repeat.
  std::set<std::pair<float, float>> heard;
  for (int i = 0; i < 6; ++i) {
    eve.OnPlayerShot.FireEvent(PlayerShot{false, false});
    EXPECT_TRUE(shoot->isPlaying());
    EXPECT_GE(shoot->pitch, 0.7f);
    EXPECT_LE(shoot->pitch, 1.0f);
    EXPECT_GE(shoot->volume, 0.7f);
    EXPECT_LE(shoot->volume, 1.0f);
    heard.insert({shoot->pitch, shoot->volume});
    // Stopped by hand so that isPlaying in the next pass proves a new start and not the tail of
    // this throw.
    shoot->Stop();
  }
  EXPECT_GT(heard.size(), 3u) << "pitch and volume are drawn anew for each throw";
}

TEST_F(RoundTest, TheBossesEndShowersConfettiPlaysTheWinnerAndVibratesASecondLater) {
  // The raw pointer is taken before the move, because the unique_ptr is empty once Install has
  // taken it over; the request counter is read through it.
  auto haptics = std::make_unique<eng::NullHaptics>();
  eng::NullHaptics* h = haptics.get();
  eng::Haptics::Install(std::move(haptics));
  ConfDB::stat.use_vibro = 1;
  Open("101.json");
  Frames(30);
  eng::AudioSource* winner = SoundManager::winner.Get();
  ASSERT_TRUE(winner);
  // Read before the event, as the confetti is compared with the place where the robot was when the
  // boss fell.
  const float z = ctx().PlayerModel->position().z;

  BroadCastMessage::Eve().OnBossKilled.FireEvent({});
  EXPECT_TRUE(winner->isPlaying());
  eng::SceneObject* confetti = scene().Find(RoundTemplates::Confetti);
  ASSERT_TRUE(confetti);
  glm::vec3 at = confetti->transform().position();
  // The shower is centred on the road whatever the robot's x; only its height, 11 above the road
  // surface, and its z depend on where the robot is.
  EXPECT_FLOAT_EQ(at.x, 0);
  EXPECT_FLOAT_EQ(at.y, ctx().GetUpOffset(z) + 11);
  EXPECT_NEAR(at.z, z, 1e-3f);

  const int before = h->requests;
  // At 60 frames a second, 50 frames are 0.83 s and the next 20 bring it to 1.17 s, so the
  // one-second mark falls between the two checks.
  Frames(50);  // not yet
  EXPECT_EQ(h->requests, before);
  Frames(20);
  EXPECT_EQ(h->requests, before + 1);
  EXPECT_EQ(h->lastMilliseconds, 350);
  // The settings and the haptics device are global: both are put back so that later tests start
  // from defaults.
  ConfDB::stat = {};
  eng::Haptics::Install(std::make_unique<eng::NullHaptics>());
}

}  // namespace

namespace {

// Killed or crashed, the robot is replaced by its debris where it was, once; a boss's end
// stops its trail.
TEST_F(RoundTest, TheRobotFallsApartWhereItIsAndTheTrailStopsWithTheBoss) {
  // The first pass ends the ride by a crash, the second by a kill. The round is opened anew each
  // time, because the event leaves the robot's view inactive.
  for (bool killed : {false, true}) {
    Open("101.json");
    Frames(60);
    eng::SceneObject* view = scene().Find("PlayerView");
    ASSERT_TRUE(view);
    // Copied before the event, so the wreck is compared with the robot's last place while it was
    // whole.
    const glm::vec3 at = view->transform().position();
    auto& eve = BroadCastMessage::Eve();
    (killed ? eve.OnPlayerKilled : eve.OnPlayerImpact).FireEvent({});
    EXPECT_FALSE(view->activeSelf()) << killed;
    eng::SceneObject* wreck = scene().Find(RoundTemplates::RobotDebris);
    ASSERT_TRUE(wreck) << killed;
    EXPECT_EQ(wreck->transform().position(), at);
    EXPECT_EQ(wreck->transform().rotation(), glm::quat(1, 0, 0, 0));
    // After a crash this is a kill on top of an impact, in the second pass a kill on top of a
    // kill.
    eve.OnPlayerKilled.FireEvent({});  // a second blow makes no second wreck
    // Find yields a single object and would hide a duplicate, so the wrecks are counted over the
    // scene's roots.
    int wrecks = 0;
    for (eng::SceneObject* o : scene().RootObjects())
      wrecks += o->name == RoundTemplates::RobotDebris;
    EXPECT_EQ(wrecks, 1) << killed;
  }

  Open("101.json");
  Frames(30);
  auto* trail = scene().Find("PlayerView")->FindChild("Trail");
  ASSERT_TRUE(trail);
  auto* ps = trail->GetComponentInChildren<eng::ParticleSystem>(true);
  // Emission is required first; without that, the check after the boss's end would also pass for a
  // trail that never ran.
  ASSERT_TRUE(ps && ps->isEmitting());
  BroadCastMessage::Eve().OnBossKilled.FireEvent({});
  EXPECT_FALSE(ps->isEmitting()) << "the dots already out fade as they would";
}

}  // namespace
