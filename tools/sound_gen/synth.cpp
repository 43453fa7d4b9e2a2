#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sound_gen {
namespace {

constexpr float Pi = 3.14159265359f;
constexpr float TwoPi = 2 * Pi;

float EnvAt(const Envelope& e, float t, float length) {
  float releaseStart = std::max(0.0f, length - e.release);
  float level;
  if (t < e.attack)
    level = t / std::max(e.attack, 1e-5f);
  else if (t < e.attack + e.decay)
    level = 1 - (1 - e.sustain) * (t - e.attack) / std::max(e.decay, 1e-5f);
  else
    level = e.sustain;
  if (t > releaseStart)
    level *= std::max(0.0f, 1 - (t - releaseStart) / std::max(e.release, 1e-5f));
  return level;
}

struct Rng {
  uint32_t x;
  float Next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return float(x) / 2147483648.0f - 1.0f;
  }
};

// High while the sine is above the level that leaves `duty` of the period above it. The edges
// are softened: a raw square is harsh at chiptune volumes.
float Pulse(float p, float duty) {
  return std::tanh(6.0f * (std::sin(TwoPi * p) - std::cos(Pi * duty)));
}

// A pulse narrower or wider than half the period sits off zero by this much.
float PulseMean(float duty) {
  constexpr int Steps = 512;
  double sum = 0;
  for (int i = 0; i < Steps; ++i) sum += Pulse((float(i) + 0.5f) / Steps, duty);
  return float(sum / Steps);
}

// Every wave swings evenly around zero.
float Osc(Wave w, float phase, float duty, float pulseMean) {
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(TwoPi * p);
    case Wave::Square:
      return Pulse(p, duty) - pulseMean;
    case Wave::Triangle:
      return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Saw:
      return 2 * p - 1;
    case Wave::Noise:
      return 0;
  }
  return 0;
}

}  // namespace

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

void Add(Buffer& b, const Note& n) {
  size_t first = size_t(std::max(0.0f, n.start) * Rate);
  size_t count = size_t(n.length * Rate);
  double phase = 0;
  float pulseMean = n.wave == Wave::Square ? PulseMean(n.duty) : 0;
  for (size_t i = 0; i < count && first + i < b.s.size(); ++i) {
    float t = float(i) / Rate;
    float k = count > 1 ? float(i) / float(count - 1) : 0;
    float f = n.f0 * std::pow(n.f1 / n.f0, k);
    if (n.vibrato > 0) f *= std::pow(2.0f, n.vibrato / 12 * std::sin(TwoPi * n.vibratoHz * t));
    phase += f / Rate;
    b.s[first + i] +=
        n.gain * EnvAt(n.env, t, n.length) * Osc(n.wave, float(phase), n.duty, pulseMean);
  }
}

void AddNoise(Buffer& b, float start, float length, float gain, float c0, float c1,
              const Envelope& env, uint32_t seed) {
  Rng rng{seed ? seed : 1};
  size_t first = size_t(std::max(0.0f, start) * Rate);
  size_t count = size_t(length * Rate);
  float y = 0;
  for (size_t i = 0; i < count && first + i < b.s.size(); ++i) {
    float t = float(i) / Rate;
    float k = count > 1 ? float(i) / float(count - 1) : 0;
    float cut = c0 * std::pow(c1 / c0, k);
    float a = 1 - std::exp(-TwoPi * cut / Rate);
    y += a * (rng.Next() - y);
    b.s[first + i] += gain * EnvAt(env, t, length) * y * 2.5f;
  }
}

void AddKick(Buffer& b, float start, float gain) {
  Note n;
  n.start = start;
  n.length = 0.16f;
  n.f0 = 150;
  n.f1 = 45;
  n.gain = gain;
  n.env = {0.002f, 0.08f, 0.4f, 0.07f};
  Add(b, n);
}

void AddHat(Buffer& b, float start, float gain, uint32_t seed) {
  AddNoise(b, start, 0.04f, gain, 9000, 7000, {0.001f, 0.01f, 0.3f, 0.025f}, seed);
}

// A one-pole DC blocker (about 10 Hz), then whatever mean is left. A loop is filtered as if it
// had already played once, so its end still leads into its start.
void RemoveDc(std::vector<float>& s, bool loopable) {
  constexpr float R = 1 - TwoPi * 10.0f / Rate;
  float x1 = 0, y1 = 0;
  auto pass = [&](bool write) {
    for (float& v : s) {
      float y = v - x1 + R * y1;
      x1 = v;
      y1 = y;
      if (write) v = y;
    }
  };
  if (loopable) pass(false);
  pass(true);
  double sum = 0;
  for (float v : s) sum += v;
  float mean = s.empty() ? 0 : float(sum / double(s.size()));
  for (float& v : s) v -= mean;
}

void Finish(Buffer& b, float peak, bool loopable) {
  RemoveDc(b.s, loopable);
  float m = 0;
  for (float v : b.s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : b.s) v *= peak / m;
  if (loopable) return;  // loops are written to meet themselves; fading would add a gap
  // Raised-cosine fades: both ends at zero, and no corner where the fade meets the sound.
  size_t fade = std::min(b.s.size() / 2, size_t(Rate * 0.003f));
  for (size_t i = 0; i < fade; ++i) {
    float g = 0.5f - 0.5f * std::cos(Pi * float(i) / float(fade));
    b.s[i] *= g;
    b.s[b.s.size() - 1 - i] *= g;
  }
}

void LeadIn(Buffer& b) { b.s.insert(b.s.begin(), size_t(Rate * 0.003f), 0.0f); }

float LoudestRms(const Buffer& b, float window) {
  size_t w = std::clamp(size_t(window * Rate), size_t(1), std::max(b.s.size(), size_t(1)));
  double sum = 0, best = 0;
  for (size_t i = 0; i < b.s.size(); ++i) {
    sum += double(b.s[i]) * b.s[i];
    if (i >= w) sum -= double(b.s[i - w]) * b.s[i - w];
    best = std::max(best, sum);
  }
  return float(std::sqrt(std::max(best, 0.0) / double(w)));
}

void Saturate(Buffer& b, float drive) {
  float m = 0;
  for (float v : b.s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : b.s) v = std::tanh(drive * v / m);
}

}  // namespace sound_gen
