/*
 * Turns a camera's settings and transform into matrices, and maps points between world and screen
 * with them. WorldToScreenPoint applies projection and view, and ScreenPointToRay inverts the same
 * product, so a change to either matrix reaches both directions.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/scene.h"
#include "engine/platform/screen.h"

namespace eng {

Color Camera::EffectiveFogColor() const {
  if (!fogUsesSky) return fogColor;
  return clear == CameraClear::SolidColor ? backgroundColor : skyHorizon;
}

glm::mat4 Camera::ViewMatrix() const {
  glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  // Only position and rotation enter, so scaling the camera's object does not change the view. The
  // flip comes after the inverse: a point 5 units ahead has z 5 in camera space and -5 in view
  // space.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) *
                    glm::mat4_cast(transform().rotation());
  return flip * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (aspect <= 0) aspect = 1;
  // Keeps 0 < near < far, which the projection's divisions need; near 0.3 with far 0.1 gives far
  // 1.3.
  float n = nearClip > 0 ? nearClip : 0.01f;
  float f = farClip > n ? farClip : n + 1;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const Screen& screen) const {
  float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 1;
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
  glm::vec4 clip = ProjectionMatrix(aspect) * view;
  float w = clip.w != 0 ? clip.w : 1e-6f;
  glm::vec3 ndc = glm::vec3(clip) / w;
  // Maps -1..1 to 0..size, so an x of 0 on a screen 540 wide lands at 270.
  return {(ndc.x * 0.5f + 0.5f) * float(screen.width), (ndc.y * 0.5f + 0.5f) * float(screen.height),
          -view.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 point, const Screen& screen) const {
  float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 1;
  glm::mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
  float x = screen.width > 0 ? point.x / float(screen.width) * 2 - 1 : 0;
  float y = screen.height > 0 ? point.y / float(screen.height) * 2 - 1 : 0;
  // Unprojects the pixel on the near plane (-1) and the far plane (1). The ray starts on the near
  // plane, and this works for perspective and orthographic cameras alike.
  glm::vec4 a = inv * glm::vec4(x, y, -1, 1), b = inv * glm::vec4(x, y, 1, 1);
  glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

Camera* Camera::Main(const Scene& scene) {
  Camera* best = nullptr;
  for (Camera* c : scene.FindAll<Camera>()) {
    if (c->sceneObject().tag == "MainCamera") return c;
    // The strict comparison keeps the first camera found among equal depths.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

}  // namespace eng
