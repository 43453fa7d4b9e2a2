// The round's running sounds: the level music and the engine's hum start looped with the
// round, the hum's pitch follows the robot's speed, and both stop when the round ends.
#include "src/gameplay/round_sounds.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/game_scene.h"
#include "support/round_fixture.h"

namespace {

// The pitch is IdlePitch plus CruisePitchAdd x speed / cruise, held between IdlePitch and
// MaxPitch. Half the cruising speed (5 of 10) adds half of CruisePitchAdd, while a speed of -3
// counts as rest.
TEST(RoundSoundsPitch, RisesWithTheSpeedFromRestToItsCap) {
  struct Case {
    float speed, cruise, pitch;
  };
  const Case cases[] = {
      {0, 10, RoundSounds::IdlePitch},
      {5, 10, RoundSounds::IdlePitch + RoundSounds::CruisePitchAdd * 0.5f},
      {10, 10, RoundSounds::IdlePitch + RoundSounds::CruisePitchAdd},
      {40, 10, RoundSounds::MaxPitch},  // a boost far over cruising
      {-3, 10, RoundSounds::IdlePitch},
      {5, 0, RoundSounds::IdlePitch},  // no tuning read: at rest, not a division by 0
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(RoundSounds::HumPitch(c.speed, c.cruise), c.pitch)
        << c.speed << " of " << c.cruise;
}

TEST_F(RoundTest, MusicAndHumPlayLoopedWithTheHumFollowingTheSpeedUntilTheRoundEnds) {
  Open("101.json");
  Frames(2);
  eng::AudioSource* music = SoundManager::level_music.Get();
  eng::AudioSource* hum = SoundManager::bot_moving.Get();
  ASSERT_TRUE(music && hum);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_TRUE(hum->loop);
  EXPECT_FLOAT_EQ(hum->volume, RoundSounds::HumVolume);
  EXPECT_FLOAT_EQ(music->volume, 1);

  // The context knows the robot only by its interface; the cast reaches botInfo, whose BaseSpeed
  // is the cruising speed the hum is measured against.
  auto* mover = dynamic_cast<PlayerMover*>(ctx().PlayerModel.Get());
  ASSERT_TRUE(mover);
  // Taken two frames into the round, while the robot is still near the start of its speed ramp.
  const float early = hum->pitch;
  Frames(120);  // the robot speeds up by itself
  // At zero speed the formula gives the idle pitch, so a moving robot is required before the pitch
  // is compared.
  ASSERT_GT(mover->levelSpeed(), 0);
  EXPECT_GT(hum->pitch, early);
  EXPECT_FLOAT_EQ(hum->pitch, RoundSounds::HumPitch(mover->levelSpeed(), mover->botInfo.BaseSpeed));

  BroadCastMessage::Eve().OnGameOver.FireEvent(false);
  // One frame is allowed between the end of the round and the silence.
  Frames(1);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(hum->isPlaying());
  Frames(30);
  EXPECT_FALSE(hum->isPlaying()) << "nothing starts them again";
}

TEST_F(RoundTest, TheHumFollowsAButtonsRoundsModelToo) {
  // Set before Open and put back right after it, ahead of the first ASSERT: a failed ASSERT
  // returns from the test, and the static would then carry over into later ones.
  GameScene::control = GameScene::RoundControl::Buttons;
  Open("101.json");
  GameScene::control = GameScene::RoundControl::Touch;
  eng::AudioSource* hum = SoundManager::bot_moving.Get();
  ASSERT_TRUE(hum);
  IPlayerModel* model = ctx().PlayerModel.Get();
  // Proves that the button control brought a model other than PlayerMover. There is no botInfo to
  // ask here, so the cruising speed below comes from ConfDB::bot.
  ASSERT_TRUE(model && !dynamic_cast<PlayerMover*>(model));
  Frames(120);
  ASSERT_GT(model->levelSpeed(), 0);
  EXPECT_GT(hum->pitch, RoundSounds::IdlePitch);
  EXPECT_FLOAT_EQ(hum->pitch, RoundSounds::HumPitch(model->levelSpeed(), ConfDB::bot.BaseSpeed));
}

}  // namespace
