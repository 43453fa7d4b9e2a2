#pragma once
// What the rest of the round knows of the player's vehicle: where it is and how it moves.
#include <glm/vec3.hpp>

class IPlayerModel {
public:
  virtual ~IPlayerModel() = default;
  virtual glm::vec3 position() const = 0;
  virtual float levelSpeed() const = 0;
  virtual float wheelYaw() const = 0;
  virtual float bodyRoll() const = 0;
  virtual float stoppedPos() const = 0;
  virtual void SetStoppedDist(float stoppedDist) = 0;
  virtual void SetPos(const glm::vec3& newPos) = 0;
  virtual void Run() = 0;
  virtual void Stop() = 0;
};
