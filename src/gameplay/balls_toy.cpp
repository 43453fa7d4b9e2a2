/*
 * Moves discs about a square on the y = 0 plane and steers overlapping ones apart. Update cuts the
 * frame into ten steps. In each step a disc moves first and is then tested against the discs after
 * it in the list, so a pair is met once per step.
 */
#include "src/gameplay/balls_toy.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/random/random.h"
#include "engine/time/time.h"

TT::TT() : id(counter++) {
  glm::vec3 s = eng::Random::onUnitSphere();
  pos = {(0.5f + 0.5f * s.x) * balls::Side, 0, (0.5f + 0.5f * s.z) * balls::Side};
  float a = eng::Random::Range(0.0f, 6.2831853f);
  dir = {std::cos(a), 0, std::sin(a)};
  rad = 0.2f + 0.5f * eng::Random::value();
}

void TT::Advance(float dt, float dump) {
  pos += dir * dt;
  // Draws the speed towards maxSpeed: with a limit of 4, speed 6 shrinks dir and speed 2 lengthens
  // it.
  dir -= std::pow(rad + 1, dump) * dir * (glm::length(dir) - maxSpeed) * 0.5f * dt;
  for (int axis : {0, 2}) {
    if (pos[axis] < 0 || pos[axis] > balls::Side) {
      pos[axis] = pos[axis] < 0 ? 0 : balls::Side;
      dir[axis] = -dir[axis];
    }
  }
}

void balls::Start() {
  for (float x : {5.0f, 10.0f}) {
    TT t;
    t.pos.x = x;
    list.push_back(t);
  }
  for (int i = 0; i < count; ++i) list.emplace_back();
}

void balls::Update() {
  float dt = eng::Time::deltaTime() / 10;
  for (int i = 0; i < 10; ++i) Step(dt);
}

void balls::Step(float dt) {
  for (size_t i = 0; i < list.size(); ++i) {
    TT& a = list[i];
    a.Advance(dt, dump);
    for (size_t j = i + 1; j < list.size(); ++j) {
      TT& b = list[j];
      glm::vec3 d = a.pos - b.pos;
      float dist = glm::length(d), sum = a.rad + b.rad;
      // Coincident centres give no direction to push along, and dividing by dist would fail.
      if (dist <= sum && dist > 1e-6f) {
        glm::vec3 push = d / dist * power * sum;
        a.dir += push;
        b.dir -= push;
      }
    }
  }
}
