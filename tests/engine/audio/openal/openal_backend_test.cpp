// The OpenAL backend on the machine's device, or the silent fallback.
#include "engine/audio/openal/openal_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

using OpenAlTest = EngineTest;

// Tests run with ALSOFT_DRIVERS=null: OpenAL opens its null device. Where OpenAL finds no
// device at all, the game goes on silent after exactly one warning.
TEST_F(OpenAlTest, NullDeviceOrOneWarning) {
  auto& audio = engine().AddSystem<AudioSystem>(OpenAlBackend::OpenOrSilent());
  BootEmpty();
  std::string backend = audio.backendName();
  if (backend == "headless") {
    EXPECT_EQ(log->Count(log::Level::Warning, "Audio> no audio device"), 1);
  } else {
    EXPECT_EQ(backend, "openal");
    EXPECT_EQ(log->Count(log::Level::Warning, "Audio>"), 0);
  }
  auto& s = scene().CreateObject("snd").AddComponent<AudioSource>();
  s.playOnAwake = false;
  s.clip = AudioClip::Load("get_coin");
  ASSERT_NE(s.clip, nullptr);
  s.pitch = 0.8f;
  s.Play();
  Frames(10);
  EXPECT_TRUE(s.isPlaying());
  Frames(30);  // 0.22 s at pitch 0.8 is 0.275 s
  EXPECT_FALSE(s.isPlaying());
  s.loop = true;
  s.Play();
  Frames(60);
  EXPECT_TRUE(s.isPlaying());
}

}  // namespace
