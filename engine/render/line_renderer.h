#pragma once
// A strip through points (laser beams, guide lines), drawn as a flat ribbon that turns to
// face the camera, in its own colours without light: bright colours read as glowing.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/renderer.h"

namespace eng {

class LineRenderer : public Renderer {
public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;  // false: points are in the object's local space
  bool loop = false;          // join the last point back to the first
  float width = 0.1f;
  Color startColor;
  Color endColor;
  bool blended = true;
  bool fog = true;

  void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
  void SetColor(const Color& c) { startColor = endColor = c; }
  void Collect(CameraPass& pass) const override;
};

}  // namespace eng
