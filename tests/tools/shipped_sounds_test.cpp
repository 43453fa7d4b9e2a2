// Every shipped sound, as the engine reads it: no DC offset, no click where it starts or
// stops (or, for a loop, where it wraps), and the crash is the loudest effect of a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_file.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/platform/folders.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/sound_templates.h"
#include "src/scenes/winner_scene.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr double MaxMean = 0.005;      // of full scale
constexpr double MaxEdge = 0.01;       // first and last sample, of full scale
constexpr double MaxRamp = 0.5;        // the outer 1 ms against the outer 10 ms
constexpr double MinRampLevel = 0.02;  // quieter ends than this need no ramp
constexpr double NoClip = 0.99;
// The crash stands above every other effect of the round by about 0.8 dB in peak and
// 2 dB in the RMS of its loudest 100 ms.
constexpr double PeakMargin = 1.1, RmsMargin = 1.25;

struct Figures {
  double mean = 0, peak = 0, loudRms = 0;
  double first = 0, last = 0;
  double startRamp = 0, endRamp = 0;        // outer 1 ms peak / outer 10 ms peak (0 when quiet)
  double wrapStep = 0, wrapBend = 0;        // the jump and the change of slope from last to first
  double typicalStep = 0, typicalBend = 0;  // 90th percentile of neighbour steps and bends
};

double Percentile90(std::vector<double> v) {
  if (v.empty()) return 0;
  auto at = v.begin() + std::ptrdiff_t(v.size() * 9 / 10);
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

double PeakOf(const std::vector<double>& x, size_t from, size_t to) {
  double p = 0;
  for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}

double Ramp(double outer1ms, double outer10ms) {
  return outer10ms < MinRampLevel ? 0 : outer1ms / outer10ms;
}

Figures Measure(const std::vector<double>& x, int rate) {
  Figures f;
  size_t n = x.size();
  if (n < 3) return f;
  double sum = 0;
  for (double v : x) sum += v;
  f.mean = sum / double(n);
  f.peak = PeakOf(x, 0, n);
  size_t w = std::min(n, size_t(rate / 10));
  double e = 0, best = 0;
  for (size_t i = 0; i < n; ++i) {
    e += x[i] * x[i];
    if (i >= w) e -= x[i - w] * x[i - w];
    best = std::max(best, e);
  }
  f.loudRms = std::sqrt(std::max(best, 0.0) / double(w));
  f.first = std::fabs(x.front());
  f.last = std::fabs(x.back());
  size_t ms1 = std::min(n, size_t(rate / 1000)), ms10 = std::min(n, size_t(rate / 100));
  f.startRamp = Ramp(PeakOf(x, 0, ms1), PeakOf(x, 0, ms10));
  f.endRamp = Ramp(PeakOf(x, n - ms1, n), PeakOf(x, n - ms10, n));
  std::vector<double> steps, bends;
  for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
  for (size_t i = 2; i < n; ++i) bends.push_back(std::fabs(x[i] - 2 * x[i - 1] + x[i - 2]));
  f.typicalStep = Percentile90(steps);
  f.typicalBend = Percentile90(bends);
  f.wrapStep = std::fabs(x[0] - x[n - 1]);
  f.wrapBend = std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]);
  return f;
}

struct Sound {
  std::string name;  // resource name: "countdown/count5"
  Figures figures;
};

// Every sound file under the package's sounds folder, read by the engine's reader. Only Ogg
// Vorbis ships: a WAV there would be a leftover the package no longer needs.
std::vector<Sound> ShippedSounds() {
  fs::path root = fs::path(eng::Folders::PackageDir()) / "sounds";
  std::vector<Sound> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string name = fs::relative(e.path(), root).replace_extension().generic_string();
    if (e.path().extension() != ".ogg") {
      ADD_FAILURE() << e.path() << ": not an Ogg Vorbis file";
      continue;
    }
    eng::PcmData pcm;
    std::string error;
    if (!eng::ReadSound(e.path().string(), pcm, error)) {
      ADD_FAILURE() << name << ": unreadable: " << error;
      continue;
    }
    EXPECT_EQ(pcm.channels, 1) << name;
    std::vector<double> x;
    x.reserve(pcm.samples.size());
    for (int16_t s : pcm.samples) x.push_back(s / 32768.0);
    out.push_back({name, Measure(x, pcm.sampleRate)});
  }
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return out;
}

struct Check {
  const char* figure;
  double value, limit;
};

void ExpectAll(const std::string& name, std::initializer_list<Check> checks) {
  for (const Check& c : checks)
    EXPECT_LE(c.value, c.limit) << std::setprecision(3) << name << ": " << c.figure << " "
                                << c.value << " over " << c.limit;
}

// Asks the game's own sound templates which resources play looped, and which the round's
// table names at all.
class ShippedSoundsTest : public EngineTest {
protected:
  ShippedSoundsTest() {
    BootEmpty();
    SoundTemplates::Register();
    size_t count = 0;
    const SoundManager::Entry* table = SoundManager::Table(count);
    for (size_t i = 0; i < count; ++i) {
      const SoundManager::Entry& e = table[i];
      eng::SceneObject* o = eng::Templates::Instantiate(e.resource, scene());
      auto* src = o ? o->GetComponentInChildren<eng::AudioSource>(true) : nullptr;
      if (!src || !src->clip) {
        ADD_FAILURE() << e.resource << ": the round's sound has no clip";
        continue;
      }
      roundSounds[e.resource] = src->loop;
      if (src->loop) looped.insert(e.resource);
      if (e.slot == &SoundManager::impact) crash = e.resource;
    }
    // The celebration plays its music looped through a source of its own.
    looped.insert(WinnerScene::MusicClip);
  }

  std::map<std::string, bool> roundSounds;  // resource -> looped
  std::set<std::string> looped;
  std::string crash;
};

TEST_F(ShippedSoundsTest, NoOffsetAndNoClickAtAnyEdge) {
  std::vector<Sound> sounds = ShippedSounds();
  ASSERT_FALSE(sounds.empty());
  for (const Sound& s : sounds) {
    const Figures& f = s.figures;
    ExpectAll(s.name, {{"|mean| of full scale", std::fabs(f.mean), MaxMean},
                       {"first sample", f.first, MaxEdge},
                       {"last sample", f.last, MaxEdge}});
    if (looped.count(s.name)) {
      ExpectAll(s.name, {{"loop jump", f.wrapStep, std::max(f.typicalStep, 1 / 32768.0)},
                         {"loop bend", f.wrapBend, std::max(f.typicalBend, 1 / 32768.0)}});
    } else {
      ExpectAll(s.name, {{"start ramp", f.startRamp, MaxRamp}, {"end ramp", f.endRamp, MaxRamp}});
    }
  }
}

TEST_F(ShippedSoundsTest, CrashIsTheLoudestEffectOfTheRound) {
  ASSERT_FALSE(crash.empty());
  std::map<std::string, Figures> byName;
  for (const Sound& s : ShippedSounds()) byName[s.name] = s.figures;
  ASSERT_TRUE(byName.count(crash)) << crash;
  const Figures& c = byName[crash];
  EXPECT_LT(c.peak, NoClip) << crash << ": peak " << c.peak;
  for (const auto& [name, loops] : roundSounds) {
    if (loops || name == crash || !byName.count(name)) continue;
    const Figures& o = byName[name];
    EXPECT_GE(c.peak, o.peak * PeakMargin)
        << crash << " peak " << c.peak << " vs " << name << " " << o.peak;
    EXPECT_GE(c.loudRms, o.loudRms * RmsMargin)
        << crash << " loudest-100-ms RMS " << c.loudRms << " vs " << name << " " << o.loudRms;
  }
}

}  // namespace
