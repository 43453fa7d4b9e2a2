#pragma once
// Triangle meshes: procedural shapes for the low-poly look and custom vertex lists. Meshes
// are shared between renderers; the GPU copy is refreshed whenever `version` changes.
// Winding: clockwise seen from outside (the engine's world is left-handed, +z forward).
// UV (0, 0) is the texture's top-left, as in the 2D draw list.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace eng {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  uint64_t version = 0;

  // Call after editing vertices or indices: bumps the version and refreshes the bounds.
  void MarkChanged();
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }
  size_t triangleCount() const { return indices.size() / 3; }

  // Shapes centred on the origin; sizes are full extents unless named radius.
  static MeshPtr Box(glm::vec3 size = glm::vec3(1.0f));
  static MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  // Along y, from -height/2 to +height/2.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
  static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
  // Total height includes both caps; height below 2 * radius makes a sphere.
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
  // In the xz plane, facing +y.
  static MeshPtr Plane(float width = 10.0f, float depth = 10.0f);
  // In the xy plane, facing -z (towards a camera that looks along +z).
  static MeshPtr Quad(float width = 1.0f, float height = 1.0f);
  // Triangles as given. Without normals, each triangle gets its face normal (flat shading;
  // shared vertices are split so the facets stay crisp).
  static MeshPtr Custom(const std::vector<glm::vec3>& positions,
                        const std::vector<uint32_t>& indices,
                        const std::vector<glm::vec3>& normals = {});

private:
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
};

}  // namespace eng
