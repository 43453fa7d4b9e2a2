// Meshes outside a camera's view volume are left out of its pass; the frame's buffers are
// reused from one frame to the next without carrying anything over.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "support/engine_fixture.h"

namespace {

class ViewCullingTest : public EngineTest {
protected:
  ViewCullingTest() {
    BootEmpty();
    scene().CreateObject("cam").AddComponent<eng::Camera>();  // origin, looking along +z
  }
  eng::SceneObject& Put(glm::vec3 at, float scale = 1) {
    eng::SceneObject& o = scene().CreateObject("box");
    o.transform().localPosition = at;
    o.transform().localScale = glm::vec3(scale);
    o.AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), material);
    return o;
  }
  size_t Drawn() {
    eng::RenderSystem::Gather(engine(), frame);
    return frame.cameras.at(0).opaque.size();
  }
  // Half the width the view covers at a distance along the view axis.
  float HalfWidthAt(float z) {
    const eng::Screen& s = engine().screen();
    float aspect = float(s.width) / float(s.height);
    return z * std::tan(glm::radians(60.0f) / 2) * aspect;
  }
  eng::MaterialPtr material = eng::Material::Lit({1, 1, 1, 1});
  eng::RenderFrame frame;
};

TEST_F(ViewCullingTest, OnlyMeshesTouchingTheViewVolumeAreDrawn) {
  struct Case {
    const char* what;
    glm::vec3 at;
    float scale;
    bool drawn;
  };
  float edge = HalfWidthAt(10);
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 1, true},
      {"behind", {0, 0, -5}, 1, false},
      {"past the far plane", {0, 0, 1200}, 1, false},
      {"off to the side", {edge + 2, 0, 10}, 1, false},
      {"half over the side edge", {edge + 0.3f, 0, 10}, 1, true},
      {"centre outside, big enough to reach in", {edge + 4, 0, 10}, 10, true},
      {"around the camera", {0, 0, 0}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject& o = Put(c.at, c.scale);
    EXPECT_EQ(Drawn(), c.drawn ? 1u : 0u);
    scene().DestroyImmediate(o);
  }
}

TEST_F(ViewCullingTest, ReusedFrameStartsEachBatchAfresh) {
  eng::SceneObject& title = scene().CreateObject("title");
  title.transform().localPosition = {0, 0, 10};
  title.AddComponent<eng::TextMesh>().text = "Hi";
  Put({0, 0, 8});
  Drawn();
  ASSERT_EQ(frame.cameras[0].batches.size(), 1u);
  ASSERT_TRUE(frame.cameras[0].batches[0].alphaTexture);

  // The text goes, particles come: the batch slot the text used must not keep its flags.
  scene().DestroyImmediate(title);
  eng::SceneObject& fx = scene().CreateObject("fx");
  fx.transform().localPosition = {0, 0, 10};
  fx.AddComponent<eng::ParticleSystem>().Emit(2);
  EXPECT_EQ(Drawn(), 1u);
  const eng::CameraPass& pass = frame.cameras[0];
  ASSERT_EQ(pass.batches.size(), 1u);
  EXPECT_FALSE(pass.batches[0].alphaTexture);
  EXPECT_EQ(pass.batches[0].vertices.size(), 8u);
  ASSERT_EQ(pass.transparent.size(), 1u);
  EXPECT_EQ(pass.transparent[0].batch, 0);
}

}  // namespace
