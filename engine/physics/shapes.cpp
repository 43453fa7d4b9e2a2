/*
 * Tests pairs of world-space shapes for contact and computes their axis-aligned bounds. Overlaps
 * sorts each pair by kind, then reduces round shapes to a point or a core segment and compares a
 * squared distance with a squared radius, which avoids square roots. Two boxes have no such core,
 * so they go through a separating-axis test. The helpers are pure functions of their arguments and
 * rely on box axes being unit length and mutually perpendicular.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

using Kind = WorldShape::Kind;

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of almost no length counts as a point, which keeps the division below from blowing
  // up.
  if (len2 < 1e-12f) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Squared distance between segments p1..q1 and p2..q2 (closest points of two segments).
float SegmentSegmentDist2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                          const glm::vec3& q2) {
  const float eps = 1e-12f;
  glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  // Segments shorter than about 1e-6 are treated as points here and in the two branches below,
  // since a or e would otherwise be a zero divisor.
  if (a <= eps && e <= eps) return glm::dot(r, r);
  if (a <= eps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= eps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // This is the closest point between the infinite lines, clamped to the first segment.
      // Parallel lines make denom vanish; any s then serves, so 0 is taken and t is fitted to it.
      s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves the second segment it is pinned to that end and s is solved again for the
      // end point. For (0,0,0)..(2,0,0) against (3,1,0)..(3,3,0), s clamps to 1 and t comes out as
      // -0.5; t becomes 0, s stays 1, and the squared distance is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  glm::vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(d, d);
}

glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& p) {
  glm::vec3 d = p - box.a;
  return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

float PointBoxDist2(const WorldShape& box, const glm::vec3& p) {
  glm::vec3 l = ToBoxLocal(box, p);
  // Clamping in box space gives the nearest point of the box. A point inside is its own nearest
  // point, so its distance is 0.
  glm::vec3 c = glm::clamp(l, -box.half, box.half);
  glm::vec3 d = l - c;
  return glm::dot(d, d);
}

// The distance from a point moving along a line to a convex box is convex in the line
// parameter, so a golden-section search finds the closest point of the segment.
float SegmentBoxDist2(const WorldShape& box, const glm::vec3& a, const glm::vec3& b) {
  auto at = [&](float t) { return PointBoxDist2(box, a + (b - a) * t); };
  const float g = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  float f1 = at(x1), f2 = at(x2);
  // Each pass keeps 0.618 of the interval and reuses one of the two samples, so it costs a single
  // new evaluation. About 29 passes shrink it from 1 to 1e-6; the count of 48 is a backstop.
  for (int i = 0; i < 48 && hi - lo > 1e-6f; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = at(x2);
    }
  }
  // The search samples only interior points, so the ends are added for a minimum that lies exactly
  // on one.
  return std::min({at(0), at(1), f1, f2});
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
  float R[3][3], AbsR[3][3];
  const float eps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A.axis[i], B.axis[j]);
      // The small addition matters when two edges are nearly parallel: their cross product is
      // close to zero, and rounding alone could otherwise report a separation.
      AbsR[i][j] = std::fabs(R[i][j]) + eps;
    }
  glm::vec3 d = B.a - A.a;
  float t[3] = {glm::dot(d, A.axis[0]), glm::dot(d, A.axis[1]), glm::dot(d, A.axis[2])};
  const glm::vec3& a = A.half;
  const glm::vec3& b = B.half;
  for (int i = 0; i < 3; ++i) {
    float ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  // t holds the centre offset along A's axes, so projecting it on B's axis j takes column j of R.
  for (int j = 0; j < 3; ++j) {
    float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // The last nine axes are the cross products of an edge of A and an edge of B, which catch boxes
  // that miss each other edge to edge. Axis i of A drops out of its own cross product, leaving the
  // other two indices in every term.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

Bounds BoundsOf(const WorldShape& s) {
  switch (s.kind) {
    case Kind::Sphere:
      return {s.a - glm::vec3(s.radius), s.a + glm::vec3(s.radius)};
    case Kind::Capsule:
      return {glm::min(s.a, s.b) - glm::vec3(s.radius), glm::max(s.a, s.b) + glm::vec3(s.radius)};
    case Kind::Box: {
      // Each rotated half axis adds its absolute reach per world axis. A box with halves of 1
      // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x and y.
      glm::vec3 ext = glm::abs(s.axis[0] * s.half.x) + glm::abs(s.axis[1] * s.half.y) +
                      glm::abs(s.axis[2] * s.half.z);
      return {s.a - ext, s.a + ext};
    }
  }
  return {};
}

bool Overlaps(const WorldShape& s, const WorldShape& t) {
  // Order the pair so that each combination is handled once.
  if (int(s.kind) > int(t.kind)) return Overlaps(t, s);
  float r = s.radius + t.radius;
  switch (s.kind) {
    case Kind::Sphere:
      if (t.kind == Kind::Sphere) {
        glm::vec3 d = s.a - t.a;
        return glm::dot(d, d) <= r * r;
      }
      if (t.kind == Kind::Capsule) {
        glm::vec3 d = s.a - ClosestOnSegment(s.a, t.a, t.b);
        return glm::dot(d, d) <= r * r;
      }
      // A box has no rounding, so only the other shape's radius counts here and in the capsule
      // case, not the sum r.
      return PointBoxDist2(t, s.a) <= s.radius * s.radius;
    case Kind::Capsule:
      if (t.kind == Kind::Capsule) return SegmentSegmentDist2(s.a, s.b, t.a, t.b) <= r * r;
      return SegmentBoxDist2(t, s.a, s.b) <= s.radius * s.radius;
    case Kind::Box:
      return BoxBox(s, t);
  }
  return false;
}

}  // namespace eng
