/*
 * Boots the winner scene with an audio system attached, steps it through frames and checks which
 * clips sound and what the robot's animator is playing. The constructor has to register the
 * scene's builder before Boot can find it by name. The test then looks at the live scene through
 * Playing, which gathers the sounding clips afresh on each call, so its results follow the frames
 * run so far.
 */
#include "src/scenes/winner_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "src/scenes/robot_template.h"
#include "support/engine_fixture.h"

namespace {

class WinnerSceneTest : public EngineTest {
protected:
  WinnerSceneTest() {
    engine().AddSystem<eng::AudioSystem>();
    engine().scenes().Register("a_winner", BuildWinnerScene);
    engine().Boot("a_winner");
  }
  // The sources that are sounding now, by clip name.
  std::vector<std::string> Playing() {
    std::vector<std::string> names;
    for (eng::AudioSource* s : scene().FindAll<eng::AudioSource>())
      if (s->isPlaying() && s->clip) names.push_back(s->clip->name);
    return names;
  }
};

TEST_F(WinnerSceneTest, FanfareThenMusicLoopsOnWhileTheRobotDances) {
  Frames(2);
  EXPECT_EQ(Playing(), std::vector<std::string>{WinnerScene::FanfareClip});
  // Well past the fanfare and past one pass of the music: the loop keeps going.
  bool heardMusic = false;
  // The hand-over from fanfare to music may fall in any round, so the strict check waits until the
  // music has once been heard alone. From then on a gap or a second clip fails, with the round's
  // number.
  for (int second = 0; second < 40; ++second) {
    Frames(60);
    auto now = Playing();
    if (now == std::vector<std::string>{WinnerScene::MusicClip}) heardMusic = true;
    if (heardMusic) {
      EXPECT_EQ(now, std::vector<std::string>{WinnerScene::MusicClip}) << second;
    }
  }
  EXPECT_TRUE(heardMusic);
  eng::SceneObject* robot = scene().Find(RobotTemplate::Name);
  ASSERT_TRUE(robot);
  auto* anim = robot->GetComponent<eng::Animator>();
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->currentStateName(), "dancing_swing");
  EXPECT_GT(anim->normalizedTime(), 10.0f);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
}

}  // namespace
