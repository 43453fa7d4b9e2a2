#pragma once
// Particle effects simulated on the CPU (so they behave the same headless): bursts and a
// steady rate, random start lifetime, speed, size, colour and spin, gravity, colour and size
// over each particle's life, emission from a sphere or a cone along the object's forward
// axis. Drawn as camera-facing quads. ParticleSimulation (an engine system) steps them.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/color.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

struct MinMax {
  float min = 1, max = 1;
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle of the system
  int count = 10;
};

enum class ParticleShape { Sphere, Cone };
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  Color startColor;
  float startSize = 1;
  float rotation = 0;         // degrees, about the view axis
  float angularVelocity = 0;  // degrees per second
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Renderer {
public:
  // Main.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  int maxParticles = 1000;
  bool worldSpace = true;  // false: particles move with the object
  MinMax startLifetime{1, 1};
  MinMax startSpeed{5, 5};
  MinMax startSize{0.2f, 0.2f};
  MinMax startRotation{0, 0};  // degrees
  MinMax angularVelocity{0, 0};
  Color startColor;
  std::vector<Color> startColorChoices;  // when set, each particle picks one
  float gravityModifier = 0;             // times 9.81 down
  float drag = 0;                        // fraction of speed lost per second
  ParticleStopAction stopAction = ParticleStopAction::None;

  // Emission.
  float rateOverTime = 10;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;

  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.5f;
  float coneAngle = 25.0f;  // degrees from the forward axis

  // Over life.
  Gradient colorOverLifetime;  // multiplies the start colour
  Ramp sizeOverLifetime;       // multiplies the start size

  // Look.
  TexturePtr texture;  // none: plain quads
  bool blended = true;
  bool fog = true;

  void Awake() override;

  void Play();
  // Stops emitting; living particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return int(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // One step of `dt` seconds (ParticleSimulation calls it each frame).
  void Simulate(float dt);
  void Collect(CameraPass& pass) const override;

private:
  void EmitOne();
  void Finish();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool cycleFresh_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
};

// Steps every active particle system once a frame on the scaled clock, after the updates.
class ParticleSimulation : public EngineSystem {
public:
  SystemOrder order() const override { return SystemOrder::Particles; }
  void OnTasks(Engine& engine) override;
};

}  // namespace eng
