// Short effects: pick-ups, hits, alarms, countdown, stars, the robot, clicks.
#include "sounds.h"

namespace sound_gen {
namespace {

// The default shape for Tone, and so for every note of an Arpeggio, which passes no envelope of
// its own.
Envelope Pluck(float decay = 0.08f) { return {0.003f, decay, 0.35f, 0.05f}; }

// Takes a MIDI note number and holds it: both ends of the note get the same frequency.
void Tone(Buffer& b, float start, float len, float midi, Wave w, float gain,
          Envelope env = Pluck()) {
  Note n;
  n.start = start;
  n.length = len;
  n.f0 = n.f1 = Midi(midi);
  n.wave = w;
  n.gain = gain;
  n.env = env;
  Add(b, n);
}

// Unlike Tone, takes frequencies directly: f0 and f1 go into the note without passing through
// Midi, so a note number here would sound far too low.
void Sweep(Buffer& b, float start, float len, float f0, float f1, Wave w, float gain,
           Envelope env = {0.005f, 0.05f, 0.8f, 0.08f}) {
  Note n;
  n.start = start;
  n.length = len;
  n.f0 = f0;
  n.f1 = f1;
  n.wave = w;
  n.gain = gain;
  n.env = env;
  Add(b, n);
}

// Notes one after another, each `step` apart.
void Arpeggio(Buffer& b, float start, float step, std::vector<float> notes, Wave w, float gain,
              float lengthScale = 1.6f) {
  // With a lengthScale above 1 the notes overlap: a step of 0.1 s at 1.6 gives notes of 0.16 s,
  // each ringing 0.06 s into the next.
  for (size_t i = 0; i < notes.size(); ++i)
    Tone(b, start + step * float(i), step * lengthScale, notes[i], w, gain);
}

// The loudest 100 ms of any effect stays under this, so the crash alone stands above them all.
constexpr float EffectRms = 0.28f;
// The crash: louder than every other effect of the round in peak and in RMS, still unclipped.
constexpr float CrashPeak = 0.95f;

Buffer Done(Buffer b, float peak = 0.8f, bool leadIn = true) {
  Finish(b, peak, false);
  if (leadIn) LeadIn(b);
  // Measured last, on the samples as they will be returned. The level is only ever lowered, so the
  // requested peak is an upper bound: an RMS of 0.35 scales everything by 0.8, and a peak of 0.8
  // ends at 0.64. A silent buffer skips the division.
  float rms = LoudestRms(b);
  if (rms > EffectRms)
    for (float& v : b.s) v *= EffectRms / rms;
  return b;
}

// The second note starts at 0.06 s, just before the first ends at 0.07 s, and fills the buffer to
// its end. Note 107 is a faint octave above it.
Buffer Coin() {
  Buffer b(0.22f);
  Tone(b, 0, 0.07f, 88, Wave::Sine, 0.5f, {0.002f, 0.03f, 0.6f, 0.02f});     // E6
  Tone(b, 0.06f, 0.16f, 95, Wave::Sine, 0.5f, {0.002f, 0.05f, 0.5f, 0.1f});  // B6
  Tone(b, 0.06f, 0.16f, 107, Wave::Sine, 0.08f, {0.002f, 0.05f, 0.3f, 0.1f});
  return Done(b, 0.7f);
}

// The tone and the noise both fall, the noise for only about half as long. The last argument of
// AddNoise is its seed.
Buffer Shoot() {
  Buffer b(0.25f);
  Sweep(b, 0, 0.22f, 1400, 180, Wave::Square, 0.35f, {0.001f, 0.05f, 0.6f, 0.1f});
  AddNoise(b, 0, 0.12f, 0.25f, 6000, 800, {0.001f, 0.03f, 0.4f, 0.06f}, 11);
  return Done(b);
}

// The crash into a block: a noise body over a falling thump, driven into soft clipping so
// its first tenth of a second is dense and loud.
Buffer Impact() {
  Buffer b(0.55f);
  AddNoise(b, 0, 0.5f, 0.7f, 3500, 250, {0.001f, 0.12f, 0.5f, 0.3f}, 23);
  Sweep(b, 0, 0.35f, 120, 40, Wave::Sine, 0.7f, {0.001f, 0.12f, 0.5f, 0.15f});
  AddNoise(b, 0.02f, 0.12f, 0.3f, 8000, 3000, {0.001f, 0.03f, 0.3f, 0.05f}, 29);
  Saturate(b, 2.0f);
  // Finish follows Saturate, so the peak is set on the driven signal. Done is bypassed on purpose:
  // its EffectRms limit would pull this sound down to the level of the others.
  Finish(b, CrashPeak, false);
  LeadIn(b);
  return b;
}

Buffer Alarm() {
  // Two tones, four times: 1.6 s that loop cleanly.
  Buffer b(1.6f);
  // Each pass fills 0.4 s with two tones end to end; the last one runs from 1.4 s to 1.6 s, the
  // end of the buffer.
  for (int i = 0; i < 4; ++i) {
    Tone(b, 0.4f * float(i), 0.2f, 76, Wave::Square, 0.3f, {0.01f, 0.02f, 0.9f, 0.02f});
    Tone(b, 0.4f * float(i) + 0.2f, 0.2f, 81, Wave::Square, 0.3f, {0.01f, 0.02f, 0.9f, 0.02f});
  }
  // Square waves are loud for their peak: kept down to sit with the other sounds.
  return Done(b, 0.4f);
}

// The run takes three steps of 0.11 s, so the chord at 0.33 s lands where a fourth note would. It
// ends at 1.53 s, inside the buffer; changing the step means moving the chord too.
Buffer Victory() {
  Buffer b(1.6f);
  Arpeggio(b, 0, 0.11f, {72, 76, 79}, Wave::Square, 0.22f, 1.2f);
  for (float n : {84.0f, 76.0f, 79.0f})
    Tone(b, 0.33f, 1.2f, n, Wave::Triangle, 0.3f, {0.01f, 0.2f, 0.6f, 0.5f});
  Tone(b, 0.33f, 1.2f, 84, Wave::Square, 0.12f, {0.01f, 0.2f, 0.5f, 0.5f});
  Tone(b, 0.33f, 1.2f, 48, Wave::Triangle, 0.35f, {0.01f, 0.3f, 0.5f, 0.5f});
  return Done(b);
}

Buffer CoinCount() {
  Buffer b(0.09f);
  Tone(b, 0, 0.08f, 100, Wave::Square, 0.25f, {0.001f, 0.03f, 0.3f, 0.03f});
  return Done(b, 0.6f);
}

// The closing note comes at 0.4 s, the sixth step of 0.08 s, and ends exactly with the buffer at
// 0.75 s.
Buffer BonusJingle() {
  Buffer b(0.75f);
  Arpeggio(b, 0, 0.08f, {72, 76, 79, 84, 88}, Wave::Square, 0.22f);
  Tone(b, 0.4f, 0.35f, 91, Wave::Sine, 0.3f, {0.005f, 0.1f, 0.5f, 0.2f});
  return Done(b);
}

// The buffer is 0.02 s longer than the note. A quieter sine an octave up (12 semitones) brightens
// the square wave.
Buffer Beep(float midi, float len) {
  Buffer b(len + 0.02f);
  Tone(b, 0, len, midi, Wave::Square, 0.3f, {0.003f, 0.03f, 0.8f, 0.05f});
  Tone(b, 0, len, midi + 12, Wave::Sine, 0.1f, {0.003f, 0.03f, 0.8f, 0.05f});
  return Done(b, 0.5f);
}

// The second sweep runs at twice the frequency of the first at both ends, so the two stay an
// octave apart all the way.
Buffer PowerUp() {
  Buffer b(0.55f);
  Sweep(b, 0, 0.5f, 300, 1500, Wave::Square, 0.25f);
  Sweep(b, 0, 0.5f, 600, 3000, Wave::Sine, 0.1f);
  return Done(b, 0.55f);
}

Buffer Battery() {
  Buffer b(0.35f);
  Arpeggio(b, 0, 0.1f, {79, 86, 91}, Wave::Triangle, 0.4f);
  return Done(b);
}

Buffer JewelGet() {
  Buffer b(0.5f);
  Arpeggio(b, 0, 0.05f, {91, 95, 98, 103, 98, 103}, Wave::Sine, 0.35f, 2.5f);
  return Done(b, 0.7f);
}

Buffer JewelDrop() {
  Buffer b(0.5f);
  Arpeggio(b, 0, 0.07f, {91, 86, 82, 79, 74}, Wave::Triangle, 0.35f, 2.0f);
  return Done(b, 0.7f);
}

Buffer LevelComplete() {
  Buffer b(2.6f);
  std::vector<float> mel = {72, 74, 76, 79, 76, 79, 84};
  std::vector<float> len = {0.15f, 0.15f, 0.15f, 0.3f, 0.15f, 0.3f, 1.2f};
  float t = 0;
  // Both lists are indexed together and must have the same size. Notes sound for 1.1 times their
  // slot, so they overlap slightly, while t advances by the slot alone.
  for (size_t i = 0; i < mel.size(); ++i) {
    Tone(b, t, len[i] * 1.1f, mel[i], Wave::Square, 0.2f, {0.005f, 0.08f, 0.6f, 0.1f});
    t += len[i];
  }
  // The third root enters at 1.2 s together with the last melody note, hence its longer 1.3 s; the
  // first two last 0.6 s and meet end to end.
  for (auto [at, root] : {std::pair{0.0f, 48.0f}, {0.6f, 53.0f}, {1.2f, 55.0f}})
    Tone(b, at, at < 1 ? 0.6f : 1.3f, root, Wave::Triangle, 0.35f, {0.01f, 0.1f, 0.7f, 0.2f});
  return Done(b);
}

Buffer Tick() {
  Buffer b(0.05f);
  Tone(b, 0, 0.045f, 96, Wave::Triangle, 0.4f, {0.001f, 0.015f, 0.2f, 0.02f});
  return Done(b, 0.5f);
}

// The overtone 19 semitones up, an octave and a fifth, lies close to the third harmonic. The last
// envelope value scales with len, so a longer ding also fades longer.
Buffer Ding(float midi, float len) {
  Buffer b(len);
  Tone(b, 0, len, midi, Wave::Sine, 0.4f, {0.002f, 0.15f, 0.4f, len * 0.6f});
  Tone(b, 0, len * 0.6f, midi + 19, Wave::Sine, 0.12f, {0.002f, 0.1f, 0.3f, len * 0.3f});
  return Done(b, 0.7f);
}

// The two held notes enter at 0.36 s, four steps of 0.09 s, right where the run stops.
Buffer Highscore() {
  Buffer b(1.1f);
  Arpeggio(b, 0, 0.09f, {79, 83, 86, 91}, Wave::Square, 0.2f);
  Tone(b, 0.36f, 0.7f, 95, Wave::Sine, 0.3f, {0.005f, 0.1f, 0.5f, 0.3f});
  Tone(b, 0.36f, 0.7f, 91, Wave::Triangle, 0.25f, {0.005f, 0.1f, 0.5f, 0.3f});
  return Done(b);
}

Buffer LevelFail() {
  Buffer b(1.3f);
  std::vector<float> mel = {67, 66, 65};
  for (size_t i = 0; i < mel.size(); ++i)
    Tone(b, 0.25f * float(i), 0.3f, mel[i], Wave::Square, 0.2f, {0.01f, 0.05f, 0.7f, 0.08f});
  // Built by hand because the last note needs both a glide and vibrato: Tone holds its pitch and
  // Sweep sets no vibrato. It starts at 0.75 s, the fourth step of 0.25 s, and ends with the
  // buffer.
  Note n;
  n.start = 0.75f;
  n.length = 0.55f;
  n.f0 = Midi(64);
  n.f1 = Midi(62);
  n.wave = Wave::Square;
  n.gain = 0.2f;
  n.vibrato = 0.3f;
  n.env = {0.01f, 0.05f, 0.7f, 0.25f};
  Add(b, n);
  return Done(b, 0.55f);
}

// Each note lasts three steps, so up to three ring at once. The chord enters at 0.42 s, after
// seven steps of 0.06 s.
Buffer AllStars() {
  Buffer b(1.3f);
  Arpeggio(b, 0, 0.06f, {84, 88, 91, 96, 100, 103, 108}, Wave::Sine, 0.3f, 3.0f);
  for (float m : {84.0f, 88.0f, 91.0f})
    Tone(b, 0.42f, 0.85f, m, Wave::Triangle, 0.2f, {0.01f, 0.2f, 0.5f, 0.4f});
  return Done(b);
}

// The robot's motor: a buzzing saw with a slow wobble. A steady hum keeps its level to the
// ends, where only the short fades of every one-shot take it to silence.
Buffer Motor(float seconds, float f0, float f1, bool steady) {
  Buffer b(seconds);
  Note n;
  n.length = seconds;
  n.f0 = f0;
  n.f1 = f1;
  n.wave = Wave::Saw;
  n.gain = 0.25f;
  n.vibrato = 0.4f;
  n.vibratoHz = 5;
  n.env = steady ? Envelope{0, 0, 1, 0} : Envelope{0.03f, 0.05f, 0.8f, 0.15f};
  Add(b, n);
  // Copied after the saw is fully set up, so it shares its length, vibrato and envelope; halving
  // both frequencies keeps it an octave below throughout.
  Note sub = n;
  sub.f0 = f0 / 2;
  sub.f1 = f1 / 2;
  sub.wave = Wave::Triangle;
  sub.gain = 0.3f;
  Add(b, sub);
  // A steady hum skips the lead-in, which would otherwise be added to a sound meant to hold its
  // level.
  return Done(b, 0.6f, !steady);
}

// Four square sweeps start 0.05 s apart at 900, 750, 600 and 450, all falling to 200. Unlike
// Impact, this goes through Done and stays under EffectRms.
Buffer Crash() {
  Buffer b(0.9f);
  AddNoise(b, 0, 0.85f, 0.7f, 5000, 200, {0.001f, 0.15f, 0.4f, 0.5f}, 71);
  for (int i = 0; i < 4; ++i)
    Sweep(b, 0.05f * float(i), 0.2f, 900 - 150 * float(i), 200, Wave::Square, 0.12f,
          {0.001f, 0.05f, 0.3f, 0.1f});
  Sweep(b, 0, 0.4f, 110, 35, Wave::Sine, 0.6f, {0.001f, 0.1f, 0.5f, 0.2f});
  return Done(b);
}

// The noise rises from 400 to 6000 under two notes a fifth apart, which enter 0.05 s later.
Buffer Go() {
  Buffer b(0.7f);
  AddNoise(b, 0, 0.5f, 0.3f, 400, 6000, {0.15f, 0.1f, 0.6f, 0.2f}, 5);
  Tone(b, 0.05f, 0.5f, 84, Wave::Square, 0.25f, {0.005f, 0.1f, 0.7f, 0.25f});
  Tone(b, 0.05f, 0.5f, 91, Wave::Sine, 0.15f, {0.005f, 0.1f, 0.7f, 0.25f});
  return Done(b);
}

// The noise covers the first half only and gives the attack; the sine carries the pitch to the
// end.
Buffer Click(float midi, float len, uint32_t seed) {
  Buffer b(len);
  AddNoise(b, 0, len * 0.5f, 0.25f, 7000, 3000, {0.0005f, 0.005f, 0.2f, 0.01f}, seed);
  Tone(b, 0, len, midi, Wave::Sine, 0.35f, {0.001f, 0.02f, 0.2f, len * 0.5f});
  return Done(b, 0.6f);
}

}  // namespace

// Pairs each sound's name with the function that builds it; nothing is synthesized here. Lambdas
// fix the arguments of the builders that take some.
std::vector<SoundDef> EffectSounds() {
  std::vector<SoundDef> out = {
      {"get_coin", Coin},
      {"shoot_m", Shoot},
      {"impact", Impact},
      {"alarm", Alarm},
      {"hit_victory", Victory},
      {"coin_b", CoinCount},
      {"bonus_jingle", BonusJingle},
      {"powers/power_up", PowerUp},
      {"powers/get_battery", Battery},
      {"powers/get_lup_jewel", JewelGet},
      {"powers/drop_lup_jewel", JewelDrop},
      {"music/level_complete", LevelComplete},
      {"point_counter", Tick},
      {"point_counter_end", [] { return Ding(91, 0.5f); }},
      {"stars/star_one", [] { return Ding(84, 0.6f); }},
      {"stars/star_two", [] { return Ding(88, 0.6f); }},
      {"stars/star_three", [] { return Ding(91, 0.7f); }},
      {"stars/highscore", Highscore},
      {"stars/level_fail", LevelFail},
      {"stars/all_stars", AllStars},
      {"bot/bot_start_move", [] { return Motor(0.6f, 55, 110, false); }},
      {"bot/engine", [] { return Motor(1.0f, 110, 110, true); }},
      {"bot/bot_stop", [] { return Motor(0.6f, 110, 45, false); }},
      {"bot/bot_moving", [] { return Motor(1.0f, 98, 98, true); }},
      {"bot/bot_crash", Crash},
      {"go_fx", Go},
      {"click_common", [] { return Click(84, 0.06f, 3); }},
      {"ui/click", [] { return Click(79, 0.05f, 7); }},
      {"ui/toggle_on", [] { return Click(88, 0.07f, 9); }},
      {"ui/toggle_off", [] { return Click(76, 0.07f, 13); }},
      {"ui/window_open", [] { return Click(91, 0.09f, 17); }},
  };
  // Counts 5 to 1 share one beep, and i only goes into the name, so the lambda needs no capture.
  // Zero is an octave higher (93 against 81) and longer.
  for (int i = 5; i >= 1; --i)
    out.push_back({"countdown/count" + std::to_string(i), [] { return Beep(81, 0.15f); }});
  out.push_back({"countdown/count0", [] { return Beep(93, 0.4f); }});
  return out;
}

}  // namespace sound_gen
