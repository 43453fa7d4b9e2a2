#include "src/scenes/boss_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

#include "engine/object/euler.h"

namespace BossShapes {
namespace {

// The engine's winding: clockwise seen from the side the normals point to.
void AddTriangle(eng::Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const auto& v = m.vertices;
  glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Coordinates along one axis of a rounded box's face: the rounded band at each end cut in
// steps, the flat middle in one piece.
std::vector<float> AxisStops(float half, float radius, int steps) {
  std::vector<float> stops;
  float inner = half - radius;
  for (int i = 0; i <= steps; ++i) stops.push_back(-half + radius * float(i) / float(steps));
  for (int i = 0; i <= steps; ++i) stops.push_back(inner + radius * float(i) / float(steps));
  return stops;
}

eng::TexturePtr Sprite(int size, const std::function<float(float, float)>& alpha) {
  auto t = std::make_shared<eng::Texture>();
  t->width = t->height = size;
  t->rgba.resize(size_t(size) * size_t(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // -1..1 over the sprite, pixel centres.
      float u = (float(x) + 0.5f) / float(size) * 2 - 1;
      float v = (float(y) + 0.5f) / float(size) * 2 - 1;
      float a = std::clamp(alpha(u, v), 0.0f, 1.0f);
      t->rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(a * 255.0f + 0.5f);
    }
  t->version = 1;
  return t;
}

}  // namespace

eng::MeshPtr RoundedBox(glm::vec3 size, float radius, int steps) {
  glm::vec3 half = size * 0.5f;
  radius = std::clamp(radius, 0.001f, std::min({half.x, half.y, half.z}));
  steps = std::max(steps, 1);
  glm::vec3 inner = half - radius;
  auto m = std::make_shared<eng::Mesh>();
  // Each face is a grid on the box's surface; a grid point is pulled onto the rounded shape
  // around the inner box, so the faces meet without seams.
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      std::vector<float> us = AxisStops(half[ua], radius, steps);
      std::vector<float> vs = AxisStops(half[va], radius, steps);
      auto base = uint32_t(m->vertices.size());
      for (float v : vs)
        for (float u : us) {
          glm::vec3 q(0.0f);
          q[axis] = sign * half[axis];
          q[ua] = u;
          q[va] = v;
          glm::vec3 core = glm::clamp(q, -inner, inner);
          glm::vec3 n = glm::normalize(q - core);
          m->vertices.push_back({core + n * radius, n, {0.5f + 0.5f * u / half[ua], 0.5f}});
        }
      auto row = uint32_t(us.size());
      for (uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (uint32_t i = 0; i + 1 < row; ++i) {
          uint32_t a = base + j * row + i, b = a + 1, c = a + row, d = c + 1;
          AddTriangle(*m, a, b, d);
          AddTriangle(*m, a, d, c);
        }
    }
  m->MarkChanged();
  return m;
}

void Append(eng::Mesh& into, const eng::Mesh& part, const glm::mat4& m) {
  glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m)));
  auto base = uint32_t(into.vertices.size());
  for (eng::MeshVertex v : part.vertices) {
    v.position = glm::vec3(m * glm::vec4(v.position, 1));
    v.normal = glm::normalize(normals * v.normal);
    into.vertices.push_back(v);
  }
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3)
    AddTriangle(into, base + part.indices[t], base + part.indices[t + 1],
                base + part.indices[t + 2]);
}

glm::mat4 Place(glm::vec3 pos, glm::vec3 euler, glm::vec3 scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(eng::EulerDegrees(euler));
  return glm::scale(m, scale);
}

eng::MaterialPtr Glowing(eng::Color c, float glow) {
  eng::MaterialPtr m = eng::Material::Lit(c);
  m->emissive = {c.r * glow, c.g * glow, c.b * glow, 1};
  return m;
}

eng::MaterialPtr Lamp(eng::Color c) { return eng::Material::Unlit(c); }

const eng::TexturePtr& SoftDot() {
  static const eng::TexturePtr dot = Sprite(32, [](float u, float v) {
    float r = std::sqrt(u * u + v * v);
    float k = std::max(0.0f, 1.0f - r);
    return k * k * (3 - 2 * k);
  });
  return dot;
}

const eng::TexturePtr& Plus() {
  static const eng::TexturePtr plus = Sprite(32, [](float u, float v) {
    // Two bars a third of the sprite wide, their edges softened over a pixel or two.
    auto bar = [](float across, float along) {
      float edge = std::min(0.34f - std::abs(across), 0.92f - std::abs(along));
      return std::clamp(edge * 12.0f, 0.0f, 1.0f);
    };
    return std::max(bar(u, v), bar(v, u));
  });
  return plus;
}

}  // namespace BossShapes
