#pragma once
// What one frame draws, gathered from the scene without touching the GPU: per camera the
// opaque items (grouped by material and mesh so a backend can draw them in batches), the
// transparent ones far to near, and the CPU-built geometry of lines, particles and text.
// A backend draws it; the frame stays valid during the backend's Render call only.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace eng {

class DrawList2D;

struct Vertex3D {
  glm::vec3 position;
  glm::vec2 uv;
  Color color;
};

// Unlit geometry built on the CPU each frame, in world space.
struct DynamicBatch {
  std::vector<Vertex3D> vertices;
  std::vector<uint32_t> indices;
  TexturePtr texture;
  bool blended = true;
  bool fog = true;
  bool alphaTexture = false;  // the texture's alpha is coverage (glyphs), its colour ignored
};

struct DrawItem {
  MeshPtr mesh;  // a mesh with `material`, or
  const Material* material = nullptr;
  int batch = -1;  // an index into CameraPass::batches
  glm::mat4 model{1.0f};
  float distance = 0;     // from the camera, for the far-to-near order
  uint32_t sequence = 0;  // order of adding, which breaks ties in the sorts
};

struct CameraPass {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // the camera's world axes
  bool orthographic = false;
  CameraClear clear = CameraClear::Sky;
  Color background;
  Color skyTop;
  Color skyHorizon;
  bool fog = false;
  Color fogColor;
  float fogStart = 0, fogEnd = 1;

  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<DynamicBatch> batches;

  // Meshes whose bounds lie wholly outside the view volume are left out of the pass, once
  // the volume is set from the camera's matrices (a pass without one keeps everything).
  void SetViewVolume(const glm::mat4& viewProjection);
  bool culls() const { return culls_; }
  // Empties the lists for the next frame but keeps their memory, the batches' too.
  void Reset();
  void AddMesh(const MeshPtr& mesh, const Material* material, const glm::mat4& model);
  // A new batch whose place in the far-to-near order is set by `center`.
  DynamicBatch& AddBatch(bool blended, const glm::vec3& center);
  // Opaque grouped by material then mesh; transparent far to near (stable for ties).
  void Sort();

private:
  bool culls_ = false;
  std::vector<DynamicBatch> spareBatches_;
  glm::vec4 planes_[6];  // inside where dot(plane, (p, 1)) >= 0
};

struct LightState {
  bool present = false;
  glm::vec3 direction{0, -1, 0};  // the way the light travels
  Color color{1, 1, 1, 1};
  float intensity = 1;
  Color ambient{0.4f, 0.4f, 0.45f, 1};
};

struct RenderFrame {
  Screen screen;
  LightState light;
  std::vector<CameraPass> cameras;      // in drawing order
  const DrawList2D* overlay = nullptr;  // the UI, drawn last in screen points

  // Keeps `count` passes, emptied with their memory kept, so a steady scene allocates
  // nothing from frame to frame.
  void Clear(size_t count = 0) {
    cameras.resize(count);
    for (CameraPass& c : cameras) c.Reset();
    overlay = nullptr;
    light = {};
  }
};

}  // namespace eng
