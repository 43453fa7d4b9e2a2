/*
 * Builds each mesh shape and checks the returned geometry. Closed shapes are measured by
 * SignedVolume, which catches both a wrong size and triangles wound inwards. Flat shapes enclose
 * no volume, so their winding is checked by comparing each triangle's cross product with the
 * expected facing. Custom meshes are checked for dropped triangles, filled-in normals and
 * refreshed bounds.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace {

// Signed volume by the divergence theorem: positive only when every triangle winds the
// engine's way (its cross product pointing out of the solid).
float SignedVolume(const eng::Mesh& m) {
  float v = 0;
  // Adding 2 to t, rather than subtracting it from the unsigned size, keeps an empty index list
  // from wrapping round.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
              c = m.vertices[m.indices[t + 2]].position;
    // Each triangle adds the signed tetrahedron it spans with the origin. On a closed mesh the
    // parts outside cancel, so the solid may lie anywhere.
    v += glm::dot(a, glm::cross(b - a, c - a)) / 6.0f;
  }
  return v;
}

TEST(MeshTest, ClosedShapesWindOutwardsWithTheirVolume) {
  const float pi = glm::pi<float>();
  struct Case {
    const char* name;
    eng::MeshPtr mesh;
    float volume;
  };
  // The capsule's 3.0 is its full height: a cylinder of 3 - 2 * 0.5 = 2 plus two half spheres.
  std::vector<Case> cases = {
      {"box", eng::Mesh::Box({1, 2, 3}), 6.0f},
      {"sphere", eng::Mesh::Sphere(0.5f, 32, 20), 4.0f / 3.0f * pi * 0.125f},
      {"cylinder", eng::Mesh::Cylinder(0.5f, 2.0f, 48), pi * 0.25f * 2.0f},
      {"cone", eng::Mesh::Cone(0.5f, 1.5f, 48), pi * 0.25f * 1.5f / 3.0f},
      {"capsule", eng::Mesh::Capsule(0.5f, 3.0f, 32),
       pi * 0.25f * 2.0f + 4.0f / 3.0f * pi * 0.125f},
  };
  for (const Case& c : cases) {
    // Flat facets cut inside a curved surface, hence the 5% margin.
    EXPECT_NEAR(SignedVolume(*c.mesh), c.volume, c.volume * 0.05f) << c.name;
    for (const auto& v : c.mesh->vertices)
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
    for (uint32_t i : c.mesh->indices) ASSERT_LT(i, c.mesh->vertices.size()) << c.name;
  }
}

TEST(MeshTest, PlaneFacesUpQuadFacesBackAndBothFitTheirSize) {
  auto plane = eng::Mesh::Plane(4, 2);
  EXPECT_EQ(plane->boundsMin(), glm::vec3(-2, 0, -1));
  EXPECT_EQ(plane->boundsMax(), glm::vec3(2, 0, 1));
  auto quad = eng::Mesh::Quad(1, 1);
  for (const auto& [mesh, normal] :
       {std::pair{plane, glm::vec3(0, 1, 0)}, std::pair{quad, glm::vec3(0, 0, -1)}}) {
    ASSERT_EQ(mesh->triangleCount(), 2u);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      glm::vec3 a = mesh->vertices[mesh->indices[t]].position,
                b = mesh->vertices[mesh->indices[t + 1]].position,
                c = mesh->vertices[mesh->indices[t + 2]].position;
      EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal), 0);
    }
  }
}

TEST(MeshTest, CustomGetsFaceNormalsAndDropsBrokenTriangles) {
  std::vector<glm::vec3> pos = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  // The second triangle points past the vertex list; the trailing index is not a triangle.
  auto m = eng::Mesh::Custom(pos, {0, 1, 2, 0, 1, 7, 2});
  ASSERT_EQ(m->triangleCount(), 1u);
  // (0,1,0) x (1,0,0) = (0,0,-1), the normal worked out from the winding.
  for (const auto& v : m->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
  // With normals given, the vertices are kept shared.
  auto shared = eng::Mesh::Custom(pos, {0, 1, 2}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  EXPECT_EQ(shared->vertices.size(), 3u);
  uint64_t v0 = shared->version;
  shared->vertices[0].position.x = -1;
  // The vertex was edited in place; after this call the version must have grown and the bounds
  // must include x = -1.
  shared->MarkChanged();
  EXPECT_GT(shared->version, v0);
  EXPECT_EQ(shared->boundsMin().x, -1);
}

}  // namespace
