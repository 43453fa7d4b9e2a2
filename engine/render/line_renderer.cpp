/*
 * Turns a list of points into camera-facing quads, one per segment, all in a single batch of the
 * pass. Points are first brought to world space, and their mean is given to the batch as its
 * position.
 */
#include "engine/render/line_renderer.h"

#include <glm/geometric.hpp>

#include "engine/object/scene_object.h"
#include "engine/render/render_frame.h"

namespace eng {
namespace {

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void LineRenderer::Collect(CameraPass& pass) const {
  if (positions.size() < 2 || width <= 0) return;
  std::vector<glm::vec3> pts;
  pts.reserve(positions.size() + 1);
  for (const glm::vec3& p : positions)
    pts.push_back(useWorldSpace ? p : transform().TransformPoint(p));
  // Closing the loop repeats the first point, so three points give three segments.
  if (loop) pts.push_back(pts.front());
  glm::vec3 center(0.0f);
  for (const glm::vec3& p : pts) center += p;
  center /= float(pts.size());
  DynamicBatch& b = pass.AddBatch(blended, center);
  b.fog = fog;
  float h = width * 0.5f;
  // Each segment is its own quad, widened across the view; short joins need no mitre.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    glm::vec3 a = pts[i], c = pts[i + 1];
    glm::vec3 dir = c - a;
    if (glm::length(dir) < 1e-6f) continue;
    // A side at right angles to both the segment and the view shows the ribbon at full width.
    glm::vec3 toCam = pass.position - (a + c) * 0.5f;
    glm::vec3 side = glm::cross(dir, toCam);
    // A segment that points at the camera has no such side, so the camera's own axes step in.
    if (glm::length(side) < 1e-6f) side = glm::cross(dir, pass.up);
    if (glm::length(side) < 1e-6f) side = pass.right;
    side = glm::normalize(side) * h;
    // Colour follows the point index, not the distance: with three points the middle one is the
    // even mix.
    float t0 = float(i) / float(pts.size() - 1), t1 = float(i + 1) / float(pts.size() - 1);
    Color ca = Lerp(startColor, endColor, t0), cc = Lerp(startColor, endColor, t1);
    auto base = uint32_t(b.vertices.size());
    b.vertices.push_back({a - side, {0, 1}, ca});
    b.vertices.push_back({a + side, {0, 0}, ca});
    b.vertices.push_back({c + side, {1, 0}, cc});
    b.vertices.push_back({c - side, {1, 1}, cc});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) b.indices.push_back(base + k);
  }
}

}  // namespace eng
