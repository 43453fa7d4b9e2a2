#pragma once
// Tells whether a ball thrown now would get through the boss's turning armour. Each piece's
// contact boxes are turned to where the piece's own curve (RingRotator::AngleAt) will have
// them at every step of the ball's flight, and the flight, widened by the ball's radius and
// the throw's scatter, is tested against them with the engine's overlap tests.
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/shapes.h"

class RingRotator;
namespace eng {
class SceneObject;
}

class ThrowTiming {
public:
  // A ball's way from its launch to its aim, one physics step at a time.
  struct Flight {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float speed = 0;
    // The ball's radius plus whatever may take it off the straight line (the scatter).
    float radius = 0;
    double launch = 0;  // round clock at the frame the ball is launched
    float step = 0;     // the frame step
  };

  // Frames from a press to the throw: the fight's delay, and a timed task started during a
  // frame's input runs first in the next frame's pass.
  static int LaunchFrames(float step);
  // The flight of a ball pressed for now, on the boss's pivot.
  static Flight Thrown(const glm::vec3& player, const glm::vec3& pivot, float speed,
                       float ballRadius, double now, float step);

  // Takes the armour under the boss as it stands now: every turning piece and its contact
  // volumes.
  void Read(const eng::SceneObject& boss);
  size_t plateCount() const;
  // True when no plate meets the ball anywhere on its way, with each plate where it stands
  // at both ends of every step (the contacts are found once the step has moved the ball).
  bool Clear(const Flight& f) const;

private:
  struct Piece {
    const RingRotator* rotator = nullptr;
    glm::mat4 parent{1.0f};   // world matrix of the piece's parent
    glm::mat4 fromNow{1.0f};  // world to the piece's own space, as it stands now
    glm::vec3 position{0.0f}, scale{1.0f};
    eng::WorldShape reach;  // a sphere round every plate, whatever the turn
    std::vector<eng::WorldShape> plates;
    // A sphere round each plate, turned with it: the exact test only where it is met.
    std::vector<eng::WorldShape> rounds;
  };
  // The world motion that takes the piece from now to its turn at time t.
  static glm::mat4 TurnTo(const Piece& p, double t);
  static eng::WorldShape Moved(const eng::WorldShape& box, const glm::mat4& m);

  std::vector<Piece> pieces_;
};
