// The timed sound: it waits its delay, plays its source once, stops it when its ttl (counted
// from the start) runs out, all in scaled time, and removes an object without a source. The
// finish gate plays one when the robot crosses the line.
#include "src/gameplay/snd_entity.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/sound_manager.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/round_templates.h"
#include "support/engine_fixture.h"
#include "support/round_fixture.h"

namespace {

// Drives snd_entity frame by frame and watches when the AudioSource it controls starts and stops.
// The clips hold only zero samples, since just their length matters: 0.5 s gives 22050 samples.
// SndEntityTest's Make builds an object with both components and Changes turns a run of frames
// into a list of switches, which the table test compares with the expected frames. Two further
// tests cover a source that somebody else also plays and objects whose source is absent or
// destroyed. The last test uses RoundTest instead and lets a real round create the timed sound.
std::shared_ptr<eng::AudioClip> Silence(float seconds) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = "test";
  c->samples.assign(size_t(seconds * 44100), 0);
  return c;
}

class SndEntityTest : public EngineTest {
protected:
  SndEntityTest() {
    engine().AddSystem<eng::AudioSystem>();  // headless: clips end on time without a device
    BootEmpty();
  }
  // The fields are filled in after AddComponent but before a frame runs. That order matters: an
  // entity that still has no source when frames run is destroyed with its object.
  snd_entity& Make(float clipSeconds, float delay, float ttl) {
    auto& o = scene().CreateObject("snd");
    auto& src = o.AddComponent<eng::AudioSource>();
    // With playOnAwake off, a start seen by Changes can come only from the entity.
    src.playOnAwake = false;
    src.clip = Silence(clipSeconds);
    auto& s = o.AddComponent<snd_entity>();
    s.a = &src;
    s.delay = delay;
    s.ttl = ttl;
    return s;
  }
  // The frames (1-based) at which the source starts and stops playing, over n frames.
  std::vector<std::pair<int, bool>> Changes(const snd_entity& s, int n) {
    std::vector<std::pair<int, bool>> out;
    // Starting from false means a source already playing after the first frame is reported as {1,
    // true}.
    bool was = false;
    for (int f = 1; f <= n; ++f) {
      Frames(1);
      bool now = s.a->isPlaying();
      if (now != was) out.push_back({f, now});
      was = now;
    }
    return out;
  }
};

TEST_F(SndEntityTest, PlaysOnceAfterItsDelayAndStopsWhenItsTtlRunsOut) {
  struct Case {
    const char* what;
    float clip, delay, ttl, timeScale;
    int startAt, stopAt;  // frames at 60 per second; 0: never
  };
  // Frames are seconds times 60, plus one for the frame that sees the time reached: a delay of 0.5
  // s is 30 frames, so 31, and a ttl of 1.5 s gives 91. In the second row the clip starts at 13
  // and lasts 30 frames, so it ends at 43, long before its ttl. At half speed 0.5 s takes 60
  // frames, hence 61.
  const Case cases[] = {
      {"cut by the ttl", 5, 0.5f, 1.5f, 1, 31, 91},
      {"ends by itself and plays no more", 0.5f, 0.2f, 3, 1, 13, 43},
      {"scaled time: half speed takes twice the frames", 5, 0.5f, 1.5f, 0.5f, 61, 181},
      {"a delay past the ttl never sounds", 5, 1, 0.5f, 1, 0, 0},
  };
  for (const Case& c : cases) {
    engine().mutableTime().timeScale = c.timeScale;
    snd_entity& s = Make(c.clip, c.delay, c.ttl);
    // 300 frames are 5 s. The 5 s clips cannot end by themselves within that, so a stop in those
    // rows is the ttl's work, while the short clip has time to show that it is not repeated.
    auto changes = Changes(s, 300);
    std::vector<std::pair<int, bool>> want;
    // A startAt of 0 leaves the list empty, so the size check then demands complete silence.
    if (c.startAt) want = {{c.startAt, true}, {c.stopAt, false}};
    ASSERT_EQ(changes.size(), want.size()) << c.what;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(changes[i].first, want[i].first, 2) << c.what;
      EXPECT_EQ(changes[i].second, want[i].second) << c.what;
    }
    // The object goes before the next row, so that one entity at a time is under test.
    scene().Destroy(s.sceneObject());
    Frames(1);
  }
  engine().mutableTime().timeScale = 1;
}

TEST_F(SndEntityTest, LeavesASharedSourceAloneOnceItsTtlHasRunOut) {
  auto& shared = scene().CreateObject("table entry").AddComponent<eng::AudioSource>();
  shared.playOnAwake = false;
  shared.clip = Silence(5);
  auto& s = scene().CreateObject("snd").AddComponent<snd_entity>();
  s.a = &shared;
  s.delay = 0;
  s.ttl = 0.5f;
  // The ttl is 30 frames and the clip 300, so by frame 40 it is the entity that has silenced the
  // source.
  Frames(40);
  ASSERT_FALSE(shared.isPlaying());
  shared.Play();  // the source's other user plays it again
  // An entity that went on stopping its source on every frame past the ttl would fail here.
  Frames(10);
  EXPECT_TRUE(shared.isPlaying());
}

TEST_F(SndEntityTest, WithoutASourceItsObjectIsDestroyed) {
  auto& never = scene().CreateObject("never set");
  never.AddComponent<snd_entity>();
  // Despite its name this is the control: it keeps its source and must outlive both checks. Its 1
  // s delay and 2 s ttl are far longer than the four frames run.
  snd_entity& gone = Make(5, 1, 2);
  eng::ObjectRef goneObj = &gone.sceneObject();
  eng::ObjectRef neverObj = &never;
  auto& other = scene().CreateObject("elsewhere").AddComponent<eng::AudioSource>();
  auto& lost = scene().CreateObject("source elsewhere").AddComponent<snd_entity>();
  lost.a = &other;
  eng::ObjectRef lostObj = &lost.sceneObject();
  Frames(2);
  EXPECT_FALSE(neverObj);
  EXPECT_TRUE(goneObj);
  EXPECT_TRUE(lostObj);
  scene().Destroy(other.sceneObject());  // its source goes with another object
  Frames(2);
  EXPECT_FALSE(lostObj);
  EXPECT_TRUE(goneObj);
}

TEST_F(RoundTest, TheFinishGateWhooshesOnceTheRobotCrossesTheLine) {
  Open("101.json");
  Frames(2);
  eng::AudioSource* whoosh = SoundManager::go_fx.Get();
  ASSERT_TRUE(whoosh && whoosh->clip);
  EXPECT_FALSE(scene().Find(RoundTemplates::FinishGateSoundName));
  // One unit short of the line, so the robot crosses it by its own movement.
  ctx().PlayerModel->SetPos({0, 0, ctx().TripManager->FinishDist() - 1});
  // The check comes before each frame, so it covers the state up to the frame that finishes the
  // round. The limit is 2 s.
  for (int i = 0; i < 120 && finished == 0; ++i) {
    EXPECT_FALSE(whoosh->isPlaying()) << "before the line";
    Frames(1);
  }
  ASSERT_EQ(finished, 1);
  Frames(2);
  EXPECT_TRUE(whoosh->isPlaying());
  eng::SceneObject* sound = scene().Find(RoundTemplates::FinishGateSoundName);
  ASSERT_TRUE(sound);
  auto* timed = sound->GetComponent<snd_entity>();
  ASSERT_TRUE(timed);
  // The entity plays the manager's own source, not a copy, which is why `whoosh` can be watched
  // directly.
  EXPECT_EQ(timed->a.Get(), whoosh);
  Frames(120);
  EXPECT_FALSE(whoosh->isPlaying());
  // The entity is still in the scene after its sound has stopped, so the count also shows that no
  // second one was made.
  EXPECT_EQ(scene().FindAll<snd_entity>().size(), 1u) << "one whoosh a round";
}

}  // namespace
