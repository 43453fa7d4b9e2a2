#pragma once
// The wall markers of the editor's road, kept around the cursor.
#include <glm/vec3.hpp>

class IEdSectionGen {
public:
  virtual ~IEdSectionGen() = default;
  virtual void SetTargetPos(const glm::vec3& pos) = 0;
};
