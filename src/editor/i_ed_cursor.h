#pragma once
// The editor's cursor as the core and the camera see it: a snapped position on the road
// grid, and the unsnapped one that drags move.
#include <glm/vec3.hpp>

#include "engine/event/multicast.h"

class IEdCursor {
public:
  virtual ~IEdCursor() = default;
  // Raised with the snapped position.
  virtual eng::Multicast<const glm::vec3&>& onChangePos() = 0;
  virtual glm::vec3 GetSnapPos() const = 0;
  virtual glm::vec3 GetRealPos() const = 0;
  // Jumps there (snapped) and always announces the snapped position.
  virtual void SetPos(const glm::vec3& pos) = 0;
  virtual void SetMinMaxX(float minX, float maxX) = 0;
  // The snap step is a quarter of the grid size; 0 or less means 1.
  virtual void SetGridSize(float gridSize) = 0;
};
