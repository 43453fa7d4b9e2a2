#pragma once
// A tiny offline synthesiser: oscillators, envelopes, noise and a low-pass filter mixed into
// a float buffer of 44.1 kHz mono samples (ogg_writer.h writes it).
#include <cstdint>
#include <string>
#include <vector>

namespace sound_gen {

constexpr int Rate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;  // level
  float release = 0.05f;
};

struct Buffer {
  std::vector<float> s;
  explicit Buffer(float seconds) : s(size_t(seconds * Rate + 0.5f), 0.0f) {}
  float seconds() const { return float(s.size()) / Rate; }
};

// A note from `start` lasting `length` seconds (release included), its frequency sliding
// from f0 to f1.
struct Note {
  float start = 0;
  float length = 0.1f;
  float f0 = 440, f1 = 440;
  float gain = 0.5f;
  Wave wave = Wave::Sine;
  Envelope env;
  float duty = 0.5f;  // square waves
  float vibrato = 0;  // depth in semitones
  float vibratoHz = 6;
};

float Midi(float note);  // 69 = A4 = 440 Hz
void Add(Buffer& b, const Note& n);
// Noise through a one-pole low-pass whose cut-off slides from c0 to c1 Hz.
void AddNoise(Buffer& b, float start, float length, float gain, float c0, float c1,
              const Envelope& env, uint32_t seed);
// A kick drum: a sine falling quickly in pitch.
void AddKick(Buffer& b, float start, float gain);
void AddHat(Buffer& b, float start, float gain, uint32_t seed);
// Takes off any DC, scales the peak to `peak` and fades the very ends so nothing clicks.
// A loop is not faded: it is written to meet itself.
void Finish(Buffer& b, float peak, bool loopable);
// 3 ms of silence in front of a one-shot. Vorbis smears a sharp start back in time, up to a
// short block: in silence the file's first sample stays at zero, so the sound starts without
// a click. Not for a hum that repeats, where it would be a gap.
void LeadIn(Buffer& b);
// The RMS of the loudest `window` seconds: how loud the sound is heard, whatever its length.
float LoudestRms(const Buffer& b, float window = 0.1f);
// Soft clipping: drive > 1 packs more loudness under the same peak.
void Saturate(Buffer& b, float drive);

}  // namespace sound_gen
