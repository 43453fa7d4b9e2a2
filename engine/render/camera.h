#pragma once
// A view into the scene: perspective (vertical field of view) or orthographic (half height),
// what fills the background, and fog that fades far surfaces into the sky's horizon colour.
// Cameras draw in order of `depth`; a later one may clear only depth to draw on top.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/render/color.h"

namespace eng {

class Scene;
struct Screen;

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Component {
public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // degrees, vertical
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  int depth = 0;

  CameraClear clear = CameraClear::Sky;
  Color backgroundColor{0.2f, 0.25f, 0.3f, 1};  // SolidColor
  Color skyTop{0.30f, 0.55f, 0.95f, 1};         // Sky: straight up
  Color skyHorizon{0.80f, 0.90f, 1.00f, 1};     // Sky: at and below the horizon

  bool fog = false;
  bool fogUsesSky = true;  // fog colour follows the horizon (or the solid background)
  Color fogColor{0.8f, 0.9f, 1, 1};
  float fogStart = 30.0f;
  float fogEnd = 120.0f;

  Color EffectiveFogColor() const;

  // World to view for OpenGL: view space looks down -z, so our +z forward is flipped.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;

  // Screen points have their origin at the bottom-left; z of the result is the distance
  // in front of the camera (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const Screen& screen) const;
  Ray ScreenPointToRay(glm::vec2 point, const Screen& screen) const;

  // The camera tagged "MainCamera", else the active camera with the lowest depth.
  static Camera* Main(const Scene& scene);
};

}  // namespace eng
