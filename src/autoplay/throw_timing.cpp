#include "src/autoplay/throw_timing.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/euler.h"
#include "engine/object/scene_object.h"
#include "engine/physics/collider.h"
#include "src/boss/fire_color_ball.h"
#include "src/boss/player_fight.h"
#include "src/boss/ring_rotator.h"

int ThrowTiming::LaunchFrames(float step) {
  if (step <= 0) return 2;
  // A delay that is a whole number of steps may land either side of it in floating point.
  int frames = int(std::ceil(PlayerFight::ThrowDelay / step - 1e-3f));
  return std::max(2, frames);
}

ThrowTiming::Flight ThrowTiming::Thrown(const glm::vec3& player, const glm::vec3& pivot,
                                        float speed, float ballRadius, double now, float step) {
  Flight f;
  f.from = player + FireColorBall::ThrowOffset;
  f.to = pivot;
  f.speed = speed;
  f.radius = ballRadius + FireColorBall::Scatter;
  f.launch = now + double(LaunchFrames(step)) * step;
  f.step = step;
  return f;
}

void ThrowTiming::Read(const eng::SceneObject& boss) {
  pieces_.clear();
  for (const RingRotator* r : boss.GetComponentsInChildren<RingRotator>()) {
    const eng::Transform& t = r->transform();
    Piece p;
    p.rotator = r;
    p.parent = t.parent() ? t.parent()->WorldMatrix() : glm::mat4(1.0f);
    p.fromNow = glm::inverse(t.WorldMatrix());
    p.position = t.localPosition;
    p.scale = t.localScale;
    glm::vec3 axisAt = t.position();
    float reach = 0;
    for (const eng::Collider* c : r->sceneObject().GetComponentsInChildren<eng::Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      eng::WorldShape s = c->GetWorldShape();
      eng::Bounds b = eng::BoundsOf(s);
      eng::WorldShape round;
      round.kind = eng::WorldShape::Kind::Sphere;
      round.a = 0.5f * (b.min + b.max);
      round.radius = 0.5f * glm::length(b.max - b.min);
      p.plates.push_back(s);
      p.rounds.push_back(round);
      // However the piece turns, the plate stays within this of the turning point.
      reach = std::max(reach, glm::length(round.a - axisAt) + round.radius);
    }
    if (p.plates.empty()) continue;
    p.reach.kind = eng::WorldShape::Kind::Sphere;
    p.reach.a = axisAt;
    p.reach.radius = reach;
    pieces_.push_back(std::move(p));
  }
}

size_t ThrowTiming::plateCount() const {
  size_t n = 0;
  for (const Piece& p : pieces_) n += p.plates.size();
  return n;
}

glm::mat4 ThrowTiming::TurnTo(const Piece& p, double t) {
  // The piece's own placement with the turn its rotator gives it at t.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), p.position) *
                    glm::mat4_cast(eng::EulerDegrees({0, p.rotator->AngleAt(t), 0}));
  local = glm::scale(local, p.scale);
  return p.parent * local * p.fromNow;
}

eng::WorldShape ThrowTiming::Moved(const eng::WorldShape& box, const glm::mat4& m) {
  eng::WorldShape s = box;
  s.a = glm::vec3(m * glm::vec4(box.a, 1.0f));
  s.b = glm::vec3(m * glm::vec4(box.b, 1.0f));
  glm::mat3 turn(m);
  for (glm::vec3& axis : s.axis) axis = glm::normalize(turn * axis);
  return s;
}

bool ThrowTiming::Clear(const Flight& f) const {
  glm::vec3 way = f.to - f.from;
  float length = glm::length(way);
  if (length <= 0 || f.speed <= 0 || f.step <= 0 || pieces_.empty()) return true;
  glm::vec3 dir = way / length;
  float hop = f.speed * f.step;
  // A ball that meets nothing is gone after its life.
  int steps = int(std::min(std::ceil(length / hop), std::ceil(FireColorBall::MaxLife / f.step)));
  auto at = [&](int i) {
    return f.from + dir * std::min(hop * float(std::clamp(i, 0, steps)), length);
  };
  // Each plate is tested where it stands at both ends of every step. So the plates as they
  // stand at a frame's time meet the ball's way over the step that ends then and the next.
  eng::WorldShape sweep;
  sweep.kind = eng::WorldShape::Kind::Capsule;
  sweep.radius = f.radius;
  for (int j = 0; j <= steps; ++j) {
    sweep.a = at(j - 1);
    sweep.b = at(j + 1);
    for (const Piece& p : pieces_) {
      if (!eng::Overlaps(sweep, p.reach)) continue;
      glm::mat4 m = TurnTo(p, f.launch + double(j) * f.step);
      for (size_t k = 0; k < p.plates.size(); ++k) {
        eng::WorldShape round = p.rounds[k];
        round.a = glm::vec3(m * glm::vec4(round.a, 1.0f));
        if (eng::Overlaps(sweep, round) && eng::Overlaps(sweep, Moved(p.plates[k], m)))
          return false;
      }
    }
  }
  return true;
}
