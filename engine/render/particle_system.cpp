/*
 * Spawns, moves and draws particles as camera-facing quads. Play starts the emission clock,
 * Simulate advances living particles and then emits new ones from bursts and rate, and Collect
 * turns the current state into one batch without changing it. Stop ends emission only; the system
 * finishes once the last particle is gone, and then its stop action runs. ParticleSimulation
 * drives each system found in the scene with the frame's delta time.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/random/random.h"
#include "engine/render/render_frame.h"

namespace eng {
namespace {

// A range whose max is not above its min is a constant and draws no random number.
float Pick(const MinMax& r) { return r.max > r.min ? Random::Range(r.min, r.max) : r.min; }

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Enough for a long hitch over a very short looping system, without spinning for ever.
constexpr int MaxCyclesPerStep = 64;

}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A system that is still emitting is left alone. One that was stopped but has living particles
  // restarts its clock and keeps them.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  cycleFresh_ = true;
  time_ = 0;
  rateCarry_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  // With particles still alive, Simulate finishes the system later. Finish clears playing_, so the
  // stop action runs once per play.
  if (playing_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
  playing_ = false;
  switch (stopAction) {
    case ParticleStopAction::Destroy:
      scene().Destroy(sceneObject());
      break;
    case ParticleStopAction::Disable:
      sceneObject().SetActive(false);
      break;
    case ParticleStopAction::None:
      break;
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Particle p;
  glm::vec3 pos, dir;
  if (shape == ParticleShape::Sphere) {
    pos = Random::insideUnitSphere() * shapeRadius;
    // Too near the centre there is no usable outward direction, so a random one is taken.
    dir = glm::length(pos) > 1e-5f ? glm::normalize(pos) : Random::onUnitSphere();
  } else {
    // A point on the base disc; the farther out, the more the direction leans out.
    glm::vec3 d = Random::insideUnitSphere();
    glm::vec2 disc(d.x, d.y);
    if (glm::length(disc) > 1) disc = glm::normalize(disc);
    float a = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f));
    pos = {disc.x * shapeRadius, disc.y * shapeRadius, 0};
    // The centre of the disc shoots straight along +z; at its rim a coneAngle of 30 gives a lean
    // of 30 degrees.
    dir = glm::normalize(glm::vec3(disc.x * std::sin(a), disc.y * std::sin(a), std::cos(a)));
  }
  glm::vec3 vel = dir * Pick(startSpeed);
  if (worldSpace) {
    pos = transform().TransformPoint(pos);
    // Only the rotation is applied, so the object's scale moves the spawn point but does not
    // change the speed.
    vel = transform().rotation() * vel;
  }
  p.position = pos;
  p.velocity = vel;
  p.startColor = startColorChoices.empty()
                     ? startColor
                     : startColorChoices[size_t(Random::Range(0, int(startColorChoices.size())))];
  p.startSize = Pick(startSize);
  p.rotation = Pick(startRotation);
  p.angularVelocity = Pick(angularVelocity);
  // Collect divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(Pick(startLifetime), 1e-4f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
  // Local particles are turned by the object when drawn; undoing that here keeps gravity pointing
  // down in the world.
  if (!worldSpace) gravity = glm::inverse(transform().rotation()) * gravity;
  // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from reversing
  // it.
  float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so that one is advanced next. The order
      // of particles is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
  // Emission over (time, time + dt], cycle by cycle when looping; a cycle's first step also
  // takes its start, so a burst at 0 fires even on a step of no time.
  float remaining = dt;
  // The lower limit makes every full cycle use up time; at 0.01 s, 64 cycles cover 0.64 s of a
  // step.
  float cycle = std::max(duration, 0.01f);
  for (int n = 0; emitting_ && n < MaxCyclesPerStep; ++n) {
    // With a looping cycle of 1 s, time 0.9 and dt 0.3, the first pass covers 0.9 to 1.0 and the
    // second 0 to 0.2.
    float end = std::min(time_ + remaining, cycle);
    for (const ParticleBurst& b : bursts)
      if ((cycleFresh_ ? b.time >= time_ : b.time > time_) && b.time <= end) Emit(b.count);
    cycleFresh_ = false;
    // Fractions carry over between steps: a rate of 30 at 60 steps a second adds 0.5 each time, so
    // one particle comes every second step.
    rateCarry_ += rateOverTime * (end - time_);
    if (rateCarry_ >= 1) {
      int k = int(rateCarry_);
      rateCarry_ -= float(k);
      Emit(k);
    }
    remaining -= end - time_;
    time_ = end;
    if (time_ < cycle) break;
    if (!looping) {
      emitting_ = false;
      break;
    }
    time_ = 0;
    cycleFresh_ = true;
    // When the step ends exactly on the cycle's end, cycleFresh_ stays set and a burst at 0 fires
    // in the next step.
    if (remaining <= 0) break;
  }
  // This stays last because the stop action may destroy the object.
  if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Collect(CameraPass& pass) const {
  if (particles_.empty()) return;
  DynamicBatch& b = pass.AddBatch(blended, transform().position());
  b.texture = texture;
  b.fog = fog;
  b.vertices.reserve(particles_.size() * 4);
  b.indices.reserve(particles_.size() * 6);
  glm::mat4 world = worldSpace ? glm::mat4(1.0f) : transform().WorldMatrix();
  for (const Particle& p : particles_) {
    float t = p.age / p.lifetime;
    Color c = Multiply(p.startColor, colorOverLifetime.Evaluate(t));
    float h = 0.5f * p.startSize * sizeOverLifetime.Evaluate(t);
    // Only the centre goes through the object's matrix, so its scale spreads local particles apart
    // without enlarging them.
    glm::vec3 center = worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1));
    float r = glm::radians(p.rotation);
    // The camera's axes are turned within the view plane: at 90 degrees right becomes the camera's
    // up, and up its left.
    glm::vec3 right = (std::cos(r) * pass.right + std::sin(r) * pass.up) * h;
    glm::vec3 up = (-std::sin(r) * pass.right + std::cos(r) * pass.up) * h;
    auto base = uint32_t(b.vertices.size());
    b.vertices.push_back({center - right - up, {0, 1}, c});
    b.vertices.push_back({center + right - up, {1, 1}, c});
    b.vertices.push_back({center + right + up, {1, 0}, c});
    b.vertices.push_back({center - right + up, {0, 0}, c});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) b.indices.push_back(base + k);
  }
}

void ParticleSimulation::OnTasks(Engine& engine) {
  float dt = engine.time().deltaTime;
  for (ParticleSystem* ps : engine.scene().FindAll<ParticleSystem>()) ps->Simulate(dt);
}

}  // namespace eng
