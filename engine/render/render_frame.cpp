/*
 * Fills one camera's lists and puts them in drawing order. Position and forward, and the view
 * volume if the pass is to cull, must be set before anything is added, since culling and distances
 * are worked out on adding. Reset hands used batches to a spare list, from which AddBatch takes
 * them back with their buffers.
 */
#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {

// A broken transform must not break the sort's ordering (std::sort needs a strict order).
float SortDistance(float d) { return std::isnan(d) ? 0.0f : d; }

}  // namespace

void CameraPass::SetViewVolume(const glm::mat4& m) {
  // The clip-space half-spaces -w <= x, y, z <= w, as world-space planes.
  glm::vec4 row[4];
  // glm stores columns, so m[c][r] over c gathers row r. The w row plus the x row gives w + x >=
  // 0, one side plane; minus gives w - x >= 0, its opposite.
  for (int r = 0; r < 4; ++r) row[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
  for (int i = 0; i < 3; ++i) {
    planes_[2 * i] = row[3] + row[i];
    planes_[2 * i + 1] = row[3] - row[i];
  }
  for (glm::vec4& p : planes_) {
    float len = glm::length(glm::vec3(p));
    // Unit normals make the dot product in AddMesh a distance in world units, comparable with a
    // radius.
    if (len > 0) p /= len;
  }
  culls_ = true;
}

void CameraPass::AddMesh(const MeshPtr& mesh, const Material* material, const glm::mat4& model) {
  if (!mesh || !material || mesh->indices.empty()) return;
  if (culls_) {
    // A sphere around the mesh's box in world space; generous under shear, never too small.
    glm::vec3 half = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
    glm::vec3 center = glm::vec3(model * glm::vec4(mesh->boundsMin() + half, 1));
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                            glm::length(glm::vec3(model[2]))});
    float radius = glm::length(half) * scale;
    // A unit cube scaled by 2 has radius 0.87 * 2 = 1.73, so it is dropped once its centre is more
    // than 1.73 outside one plane. A NaN compares false and keeps the mesh.
    for (const glm::vec4& p : planes_)
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) return;
  }
  DrawItem item;
  item.mesh = mesh;
  item.material = material;
  item.model = model;
  if (material->blended()) {
    glm::vec3 center =
        glm::vec3(model * glm::vec4((mesh->boundsMin() + mesh->boundsMax()) * 0.5f, 1));
    item.distance = SortDistance(glm::dot(center - position, forward));
    item.sequence = uint32_t(transparent.size());
    transparent.push_back(std::move(item));
  } else {
    item.sequence = uint32_t(opaque.size());
    opaque.push_back(std::move(item));
  }
}

void CameraPass::Reset() {
  opaque.clear();
  transparent.clear();
  for (DynamicBatch& b : batches) {
    b.vertices.clear();
    b.indices.clear();
    b.texture.reset();
    spareBatches_.push_back(std::move(b));
  }
  batches.clear();
  culls_ = false;
}

// The reference holds only until the next AddBatch, which may reallocate the vector; the item's
// index stays good.
DynamicBatch& CameraPass::AddBatch(bool blended, const glm::vec3& center) {
  if (spareBatches_.empty()) {
    batches.emplace_back();
  } else {
    batches.push_back(std::move(spareBatches_.back()));
    spareBatches_.pop_back();
    DynamicBatch& b = batches.back();
    // Reset emptied the buffers and texture, but these flags still hold the last use's values.
    b.fog = true;
    b.alphaTexture = false;
  }
  batches.back().blended = blended;
  DrawItem item;
  item.batch = int(batches.size()) - 1;
  item.distance = SortDistance(glm::dot(center - position, forward));
  std::vector<DrawItem>& list = blended ? transparent : opaque;
  item.sequence = uint32_t(list.size());
  list.push_back(std::move(item));
  return batches.back();
}

// Stable through the sequence key, without the buffer a stable sort allocates.
void CameraPass::Sort() {
  // Mesh items have batch -1, so they come before the batches, which keep their order of adding.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.batch != b.batch) return a.batch < b.batch;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh.get() < b.mesh.get();
    return a.sequence < b.sequence;
  });
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
  });
}

}  // namespace eng
