#include "engine/render/render_frame.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace eng {

void CameraPass::AddMesh(const MeshPtr& mesh, const Material* material, const glm::mat4& model) {
  if (!mesh || !material || mesh->indices.empty()) return;
  DrawItem item;
  item.mesh = mesh;
  item.material = material;
  item.model = model;
  if (material->blended()) {
    glm::vec3 center =
        glm::vec3(model * glm::vec4((mesh->boundsMin() + mesh->boundsMax()) * 0.5f, 1));
    item.distance = glm::dot(center - position, forward);
    transparent.push_back(std::move(item));
  } else {
    opaque.push_back(std::move(item));
  }
}

DynamicBatch& CameraPass::AddBatch(bool blended, const glm::vec3& center) {
  batches.emplace_back();
  batches.back().blended = blended;
  DrawItem item;
  item.batch = int(batches.size()) - 1;
  item.distance = glm::dot(center - position, forward);
  (blended ? transparent : opaque).push_back(std::move(item));
  return batches.back();
}

void CameraPass::Sort() {
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.batch != b.batch) return a.batch < b.batch;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh.get() < b.mesh.get();
  });
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

}  // namespace eng
