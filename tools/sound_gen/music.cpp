// The three music loops: a melody over chord arpeggios, a bass line and drums, written so
// the end meets the start (every note ends inside its bar).
#include <array>

#include "sounds.h"

namespace sound_gen {
namespace {

struct Song {
  float bpm;
  int bars;                                  // 4/4, eighth-note steps
  std::vector<std::array<float, 3>> chords;  // per bar, midi notes of the triad
  std::array<int, 8> pattern;                // chord-tone index per step, -1 rest, 3 = root up
  Wave lead;
  float leadOctave;
  bool busyDrums;
  uint32_t seed;
};

Buffer Make(const Song& s) {
  float step = 60.0f / s.bpm / 2;
  Buffer b(step * 8 * float(s.bars));
  for (int bar = 0; bar < s.bars; ++bar) {
    const auto& ch = s.chords[size_t(bar) % s.chords.size()];
    float t0 = step * 8 * float(bar);
    // The last bar of every four answers with a turn of the pattern.
    bool turn = bar % 4 == 3;
    for (int i = 0; i < 8; ++i) {
      int idx = s.pattern[size_t(turn ? 7 - i : i)];
      if (idx < 0) continue;
      float note = idx == 3 ? ch[0] + 12 : ch[size_t(idx)];
      Note n;
      n.start = t0 + step * float(i);
      n.length = step * 0.9f;
      n.f0 = n.f1 = Midi(note + s.leadOctave);
      n.wave = s.lead;
      n.duty = 0.3f;
      n.gain = 0.18f;
      n.env = {0.004f, 0.06f, 0.5f, 0.05f};
      Add(b, n);
    }
    // Bass: root on every quarter, the fifth on the off-beat of beat four.
    for (int q = 0; q < 4; ++q) {
      Note n;
      n.start = t0 + step * 2 * float(q);
      n.length = step * 1.8f;
      float root = ch[0] - 24;
      n.f0 = n.f1 = Midi(q == 3 ? ch[2] - 24 : root);
      n.wave = Wave::Triangle;
      n.gain = 0.4f;
      n.env = {0.005f, 0.1f, 0.6f, 0.06f};
      Add(b, n);
    }
    // A soft pad of the chord under everything.
    for (float m : ch) {
      Note n;
      n.start = t0;
      n.length = step * 8 * 0.98f;
      n.f0 = n.f1 = Midi(m);
      n.wave = Wave::Sine;
      n.gain = 0.05f;
      n.env = {0.1f, 0.2f, 0.8f, 0.2f};
      Add(b, n);
    }
    for (int i = 0; i < 8; ++i) {
      float at = t0 + step * float(i);
      if (i % 4 == 0 || (s.busyDrums && i == 6)) AddKick(b, at, 0.5f);
      if (i % 4 == 2)
        AddNoise(b, at, 0.12f, 0.25f, 4000, 1500, {0.001f, 0.04f, 0.3f, 0.06f},
                 s.seed + uint32_t(bar * 8 + i));
      if (s.busyDrums || i % 2 == 1) AddHat(b, at, 0.12f, s.seed * 7 + uint32_t(bar * 8 + i));
    }
  }
  Finish(b, 0.75f, true);
  return b;
}

}  // namespace

std::vector<SoundDef> MusicSounds() {
  return {
      {"music/level_music",
       [] {
         // A minor, driving: Am F C G.
         return Make({128,
                      4,
                      {{69, 72, 76}, {65, 69, 72}, {60, 64, 67}, {67, 71, 74}},
                      {0, 2, 1, 2, 3, 2, 1, -1},
                      Wave::Square,
                      0,
                      false,
                      101});
       }},
      {"music/menu_music",
       [] {
         // C major, relaxed: C Am F G.
         return Make({100,
                      4,
                      {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
                      {0, -1, 1, 2, -1, 1, 3, -1},
                      Wave::Triangle,
                      12,
                      false,
                      202});
       }},
      {"music/boost_music",
       [] {
         // E minor, fast: Em C D B.
         return Make({150,
                      8,
                      {{64, 67, 71}, {60, 64, 67}, {62, 66, 69}, {59, 63, 66}},
                      {0, 1, 2, 3, 2, 1, 2, 3},
                      Wave::Square,
                      0,
                      true,
                      303});
       }},
  };
}

}  // namespace sound_gen
