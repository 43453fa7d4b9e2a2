/*
 * Checks when sources play, pause and stop, what reaches the audio output, and which clips can be
 * loaded. The source tests use silent clips made in memory and a backend that records requests
 * instead of playing them, so timing depends on frames alone. The clip tests need no engine: they
 * check names, then load the packaged sounds themselves. A source gets its clip after it is added
 * to its object, so playOnAwake takes effect only when the object is enabled again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "engine/platform/folders.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/winner_scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// Only the length matters to the tests: 0.5 s gives 22050 zero samples at 44100 per second.
std::shared_ptr<AudioClip> Silence(float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = "test";
  c->samples.assign(size_t(seconds * 44100), 0);
  return c;
}

// Remembers what the system asked of the output.
// The list is shared: the engine, and with it the backend, outlives the fixture's members.
struct RecordingBackend : AudioBackend {
  std::shared_ptr<std::vector<std::string>> calls;
  // Overwritten by both Start and Set, so after a frame it holds the newest parameters sent for
  // any voice. Tests that read it play a single source.
  VoiceParams last;
  // Starts at -1, a volume no test sets, so a 0 read later proves that a call arrived.
  float listener = -1;
  explicit RecordingBackend(std::shared_ptr<std::vector<std::string>> c) : calls(c) {}
  const char* name() const override { return "recording"; }
  void Start(int, const std::shared_ptr<AudioClip>&, float, const VoiceParams& p) override {
    calls->push_back("start");
    last = p;
  }
  void Set(int, const VoiceParams& p) override { last = p; }
  void Pause(int, bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
  void Stop(int) override { calls->push_back("stop"); }
  void SetListenerVolume(float v) override { listener = v; }
};

class AudioTest : public EngineTest {
protected:
  AudioTest() {
    auto backend = std::make_unique<RecordingBackend>(calls_);
    // The system takes ownership in the next statement, so the plain pointer is taken before the
    // move. It stays usable only while the system holds the backend.
    backend_ = backend.get();
    audio_ = &engine().AddSystem<AudioSystem>(std::move(backend));
    BootEmpty();
    Frames(1);
  }
  AudioSource& Source(float seconds, bool playOnAwake = false) {
    SceneObject& o = scene().CreateObject("snd");
    auto& s = o.AddComponent<AudioSource>();
    s.playOnAwake = playOnAwake;
    s.clip = Silence(seconds);
    return s;
  }
  // Declared before calls, because members are initialised in order and the reference below binds
  // to what this pointer holds.
  std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
  std::vector<std::string>& calls = *calls_;
  RecordingBackend* backend_;
  AudioSystem* audio_;
};

TEST_F(AudioTest, PlaysForTheClipLengthOverThePitch) {
  struct Case {
    float pitch;
    int stillPlayingAt, stoppedBy;  // frames at 60 per second
  };
  // A clip of 1 s lasts 60 frames at pitch 1, 30 at pitch 2 and 120 at pitch 0.5. Each case looks
  // two frames before that end and one frame after it.
  for (const Case& c : {Case{1, 58, 61}, Case{2, 28, 31}, Case{0.5f, 118, 121}}) {
    AudioSource& s = Source(1);
    s.pitch = c.pitch;
    s.Play();
    Frames(c.stillPlayingAt);
    EXPECT_TRUE(s.isPlaying()) << c.pitch;
    Frames(c.stoppedBy - c.stillPlayingAt);
    EXPECT_FALSE(s.isPlaying()) << c.pitch;
  }
  EXPECT_EQ(audio_->playingCount(), 0u);
}

TEST_F(AudioTest, LoopKeepsPlayingAndStopEndsIt) {
  AudioSource& s = Source(0.5f);
  s.loop = true;
  s.Play();
  Frames(200);
  EXPECT_TRUE(s.isPlaying());
  // 200 frames are more than 3 s, so a position under 0.5 shows that it wraps with the clip. The
  // call list then shows that looping asks for no further start.
  EXPECT_LT(s.time(), 0.5f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(AudioTest, PauseHoldsThePosition) {
  AudioSource& s = Source(1);
  s.Play();
  Frames(30);
  s.Pause();
  float at = s.time();
  // The pause lasts longer than what is left of the clip, so a position that kept running would be
  // seen.
  Frames(120);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  EXPECT_EQ(s.time(), at);
  s.UnPause();
  // 30 frames were played before the pause, so 25 more make 55 of the clip's 60 and it still
  // plays; the 10 after that take it past the end.
  Frames(25);
  EXPECT_TRUE(s.isPlaying());
  Frames(10);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, ObjectLifeStartsAndStopsTheSource) {
  AudioSource& s = Source(5, true);
  // A source made playing-on-awake before it had a clip stays silent; enabling plays it.
  EXPECT_FALSE(s.isPlaying());
  s.sceneObject().SetActive(false);
  s.sceneObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  s.sceneObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // inactive: nothing
  EXPECT_FALSE(s.isPlaying());
  s.sceneObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  scene().Destroy(s.sceneObject());
  Frames(2);
  EXPECT_EQ(audio_->playingCount(), 0u);
  EXPECT_EQ(calls.back(), "stop");
}

TEST_F(AudioTest, VolumeAndListenerReachTheOutput) {
  AudioSource& s = Source(2);
  s.volume = 1.1f;  // the boss's shot asks for more than full volume
  s.pitch = 0;
  s.Play();
  Frames(1);
  // The output gets the volume held to 1 and a pitch above zero, although the source asks for 1.1
  // and 0. A pitch of zero would leave the clip without an end, as its playing time is its length
  // over the pitch.
  EXPECT_EQ(backend_->last.volume, 1);
  EXPECT_GT(backend_->last.pitch, 0);
  s.mute = true;
  AudioListener::SetVolume(0);
  Frames(1);
  // Mute sends a voice volume of 0 while the source's own volume stays at 1.1. The listener's
  // volume travels apart from it, through its own backend call.
  EXPECT_EQ(backend_->last.volume, 0);
  EXPECT_EQ(backend_->listener, 0);
  AudioListener::SetVolume(1);
  Frames(1);
  EXPECT_EQ(backend_->listener, 1);
}

TEST(AudioClip, NamesAreCheckedBeforeAnyFileIsTouched) {
  struct Case {
    const char* name;
    bool ok;
  };
  // Dots and dashes inside a part are allowed, as in level-music.v2. Refused are the empty name, a
  // part that is empty or is just . or .., a leading or trailing slash, a backslash and a colon.
  const Case cases[] = {
      {"get_coin", true},
      {"countdown/count5", true},
      {"music/level-music.v2", true},
      {"", false},
      {"../secret", false},
      {"sounds/../../x", false},
      {"/etc/passwd", false},
      {"a//b", false},
      {"./x", false},
      {"x/", false},
      {"a\\b", false},
      {"c:x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AudioClip::IsValidName(c.name), c.ok) << c.name;
  log::ScopedCapture cap;
  EXPECT_EQ(AudioClip::Load("../etc/passwd"), nullptr);
  EXPECT_EQ(AudioClip::Load("no_such_sound"), nullptr);
  // A refused name and a name with no file both return null and log one warning each.
  EXPECT_EQ(cap->Count(log::Level::Warning, "Audio>"), 2);
}

TEST(AudioClip, EverySoundTheGameNamesIsPackaged) {
  const char* names[] = {"get_coin",
                         "shoot_m",
                         "impact",
                         "alarm",
                         "hit_victory",
                         "coin_b",
                         "bonus_jingle",
                         "countdown/count5",
                         "countdown/count4",
                         "countdown/count3",
                         "countdown/count2",
                         "countdown/count1",
                         "countdown/count0",
                         "powers/power_up",
                         "powers/get_battery",
                         "powers/get_lup_jewel",
                         "powers/drop_lup_jewel",
                         "music/level_complete",
                         "point_counter",
                         "point_counter_end",
                         "stars/star_one",
                         "stars/star_two",
                         "stars/star_three",
                         "stars/highscore",
                         "stars/level_fail",
                         "stars/all_stars",
                         "bot/bot_start_move",
                         "bot/engine",
                         "bot/bot_stop",
                         "go_fx",
                         "bot/bot_moving",
                         "bot/bot_crash",
                         "music/level_music",
                         "music/menu_music",
                         "music/boost_music",
                         "click_common"};
  for (const char* n : names) {
    auto clip = AudioClip::Load(n);
    // A null clip ends the test here, since the checks below read through the pointer.
    ASSERT_NE(clip, nullptr) << n;
    EXPECT_EQ(clip->sampleRate, 44100) << n;
    EXPECT_EQ(clip->channels, 1) << n;
    EXPECT_GT(clip->length(), 0.02f) << n;
    // Not silent.
    int peak = 0;
    // The loudest sample counts in either direction, so a clip that swings only below zero is not
    // taken for silent.
    for (int16_t v : clip->samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 3000) << n;
  }
  // Loaded once, then shared.
  EXPECT_EQ(AudioClip::Load("get_coin"), AudioClip::Load("get_coin"));
  auto music = AudioClip::Load("music/level_music");
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->length(), 6);
  EXPECT_LE(music->length(), 16);
}

// The round's whole table and the celebration's fanfare and music load from the package's Ogg
// files, and no WAV is left there to ship.
TEST(AudioClip, TheRoundsSoundTableLoadsFromOggFiles) {
  // Emptying the cache makes the loads below read the files again instead of returning clips an
  // earlier test left there.
  AudioClip::ClearCache();
  size_t count = 0;
  // Table returns a bare pointer and puts the number of entries in count, which is the only bound
  // for the loop. The check for more than zero keeps an empty table from passing unnoticed.
  const SoundManager::Entry* table = SoundManager::Table(count);
  ASSERT_GT(count, 0u);
  std::vector<std::string> names{WinnerScene::FanfareClip, WinnerScene::MusicClip};
  for (size_t i = 0; i < count; ++i) names.push_back(table[i].resource);
  for (const std::string& n : names) {
    auto clip = AudioClip::Load(n);
    ASSERT_NE(clip, nullptr) << n;
    EXPECT_GT(clip->frames(), 0u) << n;
  }
  namespace fs = std::filesystem;
  // The folder name is appended directly, so PackageDir has to end with a separator. The walk goes
  // into subfolders such as music and stars too.
  for (const auto& e : fs::recursive_directory_iterator(Folders::PackageDir() + "sounds"))
    EXPECT_NE(e.path().extension(), ".wav") << e.path();
}

}  // namespace
