/*
 * Builds triangle meshes from simple shapes or from given lists, and keeps their bounds and
 * version up to date. The shape builders append vertices with outward normals through the helpers,
 * then Finish corrects the winding from those normals and calls MarkChanged. The normals must
 * therefore be right before Finish runs, while the index order need not be. Custom skips Finish
 * and keeps the order it was given.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace eng {
namespace {

constexpr float Pi = glm::pi<float>();

// Puts each triangle in the engine's winding: clockwise seen from the side its vertex
// normals point to. Generators then need not get every index order right by hand.
void Orient(Mesh& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const MeshVertex& b = m.vertices[m.indices[t + 1]];
    const MeshVertex& c = m.vertices[m.indices[t + 2]];
    // The cross product points to the side from which the triangle looks clockwise in a
    // left-handed world. If it disagrees with the summed normals, swapping two indices turns the
    // triangle over.
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
      std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

// The version is bumped last, so it stands for the corrected indices.
MeshPtr Finish(MeshPtr m) {
  Orient(*m);
  m->MarkChanged();
  return m;
}

// u and v are half extents, and v points to the top of the image. The index order ignores n: for
// Quad, u x v points to +z while n is -z, so Orient swaps both triangles.
void AddQuadFace(Mesh& m, glm::vec3 center, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
  auto base = uint32_t(m.vertices.size());
  m.vertices.push_back({center - u - v, n, {0, 1}});
  m.vertices.push_back({center + u - v, n, {1, 1}});
  m.vertices.push_back({center + u + v, n, {1, 0}});
  m.vertices.push_back({center - u + v, n, {0, 0}});
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
}

// A flat disc at height y facing ny (+1 or -1).
void AddCap(Mesh& m, float radius, float y, float ny, int segments) {
  auto center = uint32_t(m.vertices.size());
  glm::vec3 n(0, ny, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  // The rim's first and last vertices share a place, so the fan needs no wrap-around: with 16
  // segments there are 17 rim vertices and 16 triangles.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * Pi * float(i) / float(segments);
    float c = std::cos(a), s = std::sin(a);
    m.vertices.push_back({{c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
  }
  for (int i = 0; i < segments; ++i)
    for (uint32_t k : {center, center + 1 + uint32_t(i), center + 2 + uint32_t(i)})
      m.indices.push_back(k);
}

// Rows of a surface of revolution joined into quads; row r has segments + 1 vertices.
void JoinRows(Mesh& m, uint32_t firstRow, int rows, int segments) {
  // The extra vertex per row repeats the first position, so that u can reach 1 at the seam instead
  // of running back to 0.
  auto stride = uint32_t(segments + 1);
  for (int r = 0; r + 1 < rows; ++r)
    for (int i = 0; i < segments; ++i) {
      uint32_t a = firstRow + uint32_t(r) * stride + uint32_t(i);
      uint32_t b = a + 1, c = a + stride, d = c + 1;
      // Skip the triangles that collapse at a pole.
      bool aPole = glm::length(m.vertices[a].position - m.vertices[b].position) < 1e-6f;
      // All vertices of a pole row share one position, so one triangle of each quad there has no
      // area. A sphere of 16 segments and 10 rings thus gets 320 - 32 = 288 triangles.
      bool cPole = glm::length(m.vertices[c].position - m.vertices[d].position) < 1e-6f;
      if (!aPole)
        for (uint32_t k : {a, b, d}) m.indices.push_back(k);
      if (!cPole)
        for (uint32_t k : {a, d, c}) m.indices.push_back(k);
    }
}

// phi runs from 0 at the top pole to Pi at the bottom one. The normal is taken before yOffset is
// added, so it still points away from the sphere's own centre.
void AddSphereRow(Mesh& m, float radius, float phi, float yOffset, float v, int segments) {
  for (int i = 0; i <= segments; ++i) {
    float theta = 2 * Pi * float(i) / float(segments);
    glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    m.vertices.push_back(
        {n * radius + glm::vec3(0, yOffset, 0), n, {float(i) / float(segments), v}});
  }
}

}  // namespace

// The vertices are public, so edits go unnoticed until this is called. An empty mesh gets zero
// bounds, as there is no first vertex to start from.
void Mesh::MarkChanged() {
  ++version;
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    return;
  }
  // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
  // it.
  boundsMin_ = boundsMax_ = vertices[0].position;
  for (const auto& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
}

MeshPtr Mesh::Box(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  glm::vec3 h = size * 0.5f;
  // Each face has its own four vertices, 24 in all, so normals stay sharp at the edges. u is the
  // right and v the up of someone looking at the face from outside, which keeps textures from
  // being mirrored.
  AddQuadFace(*m, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
  AddQuadFace(*m, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {-1, 0, 0});
  AddQuadFace(*m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
  AddQuadFace(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, -1, 0});
  AddQuadFace(*m, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  AddQuadFace(*m, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  return Finish(m);
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
  // With fewer segments or rings the shape would have no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r)
    AddSphereRow(*m, radius, Pi * float(r) / float(rings), 0, float(r) / float(rings), segments);
  JoinRows(*m, 0, rings + 1, segments);
  return Finish(m);
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  // The side has its own two rings, apart from the caps' rims, because its normals point outwards
  // and the caps' point along y.
  for (float y : {h, -h})
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * Pi * float(i) / float(segments);
      glm::vec3 n(std::cos(a), 0, std::sin(a));
      m->vertices.push_back(
          {n * radius + glm::vec3(0, y, 0), n, {float(i) / float(segments), y > 0 ? 0.0f : 1.0f}});
    }
  JoinRows(*m, 0, 2, segments);
  AddCap(*m, radius, h, 1, segments);
  AddCap(*m, radius, -h, -1, segments);
  return Finish(m);
}

MeshPtr Mesh::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  // The side normal rises by radius / height for each unit outwards, which makes it perpendicular
  // to the slant: 0.5 for the default cone. A height of zero or less gives level normals instead
  // of a division by zero.
  float slope = height > 0 ? radius / height : 0;
  // One apex vertex per side so each side keeps its own normal.
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * Pi * float(i) / float(segments);
    float a1 = 2 * Pi * float(i + 1) / float(segments);
    // The apex takes the normal of the side's middle angle, between those of its two base corners.
    float am = 0.5f * (a0 + a1);
    auto n = [&](float a) { return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a))); };
    auto base = uint32_t(m->vertices.size());
    m->vertices.push_back({{0, h, 0}, n(am), {0.5f, 0}});
    m->vertices.push_back({{std::cos(a0) * radius, -h, std::sin(a0) * radius}, n(a0), {0, 1}});
    m->vertices.push_back({{std::cos(a1) * radius, -h, std::sin(a1) * radius}, n(a1), {1, 1}});
    for (uint32_t k : {0u, 1u, 2u}) m->indices.push_back(base + k);
  }
  AddCap(*m, radius, -h, -1, segments);
  return Finish(m);
}

MeshPtr Mesh::Capsule(float radius, float height, int segments) {
  segments = std::max(segments, 4);
  auto m = std::make_shared<Mesh>();
  // The distance from the origin to each hemisphere's centre: 2 * 0.5 - 0.5 = 0.5 by default. The
  // clamp to 0 is what makes a short capsule a sphere.
  float c = std::max(0.0f, height * 0.5f - radius);
  int half = std::max(2, segments / 4);
  // Top hemisphere down to its equator, then the bottom one from its equator; the band
  // between the two equators is the straight part.
  for (int r = 0; r <= half; ++r)
    AddSphereRow(*m, radius, 0.5f * Pi * float(r) / float(half), c, 0, segments);
  for (int r = 0; r <= half; ++r)
    AddSphereRow(*m, radius, 0.5f * Pi * (1.0f + float(r) / float(half)), -c, 1, segments);
  // Each hemisphere has half + 1 rows and the equator appears twice, so 16 segments give half = 4
  // and 10 rows.
  JoinRows(*m, 0, 2 * (half + 1), segments);
  return Finish(m);
}

MeshPtr Mesh::Plane(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  AddQuadFace(*m, {0, 0, 0}, {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, {0, 1, 0});
  return Finish(m);
}

MeshPtr Mesh::Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  AddQuadFace(*m, {0, 0, 0}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0}, {0, 0, -1});
  return Finish(m);
}

MeshPtr Mesh::Custom(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices,
                     const std::vector<glm::vec3>& normals) {
  auto m = std::make_shared<Mesh>();
  // Left-over indices are dropped: 7 indices make two triangles.
  size_t usable = indices.size() - indices.size() % 3;
  // A triangle with any index outside positions is skipped as a whole. The caller keeps t below
  // usable, so t + 2 stays within indices.
  auto valid = [&](size_t t) {
    return indices[t] < positions.size() && indices[t + 1] < positions.size() &&
           indices[t + 2] < positions.size();
  };
  // Normals count only when there is exactly one per position; with any other number they are
  // ignored and face normals are used.
  if (normals.size() == positions.size()) {
    for (size_t i = 0; i < positions.size(); ++i)
      m->vertices.push_back({positions[i], normals[i], {0, 0}});
    for (size_t t = 0; t < usable; t += 3)
      if (valid(t))
        m->indices.insert(m->indices.end(), indices.begin() + long(t),
                          indices.begin() + long(t) + 3);
  } else {
    for (size_t t = 0; t < usable; t += 3) {
      if (!valid(t)) continue;
      glm::vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
                c = positions[indices[t + 2]];
      glm::vec3 n = glm::cross(b - a, c - a);
      float len = glm::length(n);
      // A triangle without area has no direction, so it gets +y rather than a division by zero.
      n = len > 0 ? n / len : glm::vec3(0, 1, 0);
      auto base = uint32_t(m->vertices.size());
      for (glm::vec3 p : {a, b, c}) m->vertices.push_back({p, n, {0, 0}});
      for (uint32_t k : {0u, 1u, 2u}) m->indices.push_back(base + k);
    }
  }
  m->MarkChanged();
  return m;
}

}  // namespace eng
