/*
 * Fills a RenderFrame from small scenes and checks what each camera pass holds and in which order.
 * Most tests place objects, call RenderSystem::Gather directly and read the opaque, transparent
 * and batch lists, so no backend is involved. The last test runs whole frames through a
 * NullRenderBackend instead, to see when passes are gathered at all. One camera comes from the
 * fixture, which is why the tests read cameras[0].
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "support/engine_fixture.h"

namespace {

class RenderFrameTest : public EngineTest {
protected:
  RenderFrameTest() {
    BootEmpty();
    eng::SceneObject& c = scene().CreateObject("cam");
    c.AddComponent<eng::Camera>();  // at the origin looking along +z
  }
  // With the camera unrotated at the origin, z is also the object's depth in the view. The
  // material alone decides which list the box lands in.
  eng::SceneObject& Put(const char* name, float z, const eng::MaterialPtr& m) {
    eng::SceneObject& o = scene().CreateObject(name);
    o.transform().localPosition = {0, 0, z};
    o.AddComponent<eng::MeshRenderer>(box, m);
    return o;
  }
  eng::MeshPtr box = eng::Mesh::Box();
};

TEST_F(RenderFrameTest, OpaqueGroupedTransparentFarToNear) {
  auto glass = eng::Material::Lit({1, 1, 1, 0.5f});
  auto ghost = eng::Material::Lit({1, 1, 1, 1});
  // Alpha is 1 here, so only this flag puts the material among the transparent ones; glass gets
  // there by its alpha of 0.5.
  ghost->transparent = true;
  auto solidA = eng::Material::Lit({1, 0, 0, 1});
  auto solidB = eng::Material::Lit({0, 1, 0, 1});
  // Objects are created out of depth order and with materials mixed, so creation order cannot pass
  // for sorting: the transparent ones arrive as 3, 20, 8 and must come out as 20, 8, 3.
  Put("near", 3, glass);
  Put("a1", 5, solidA);
  Put("far", 20, glass);
  Put("b1", 6, solidB);
  Put("mid", 8, ghost);
  Put("a2", 7, solidA);
  eng::RenderFrame f;
  eng::RenderSystem::Gather(engine(), f);
  ASSERT_EQ(f.cameras.size(), 1u);
  const auto& pass = f.cameras[0];
  ASSERT_EQ(pass.transparent.size(), 3u);
  std::vector<float> z;
  // Column 3 of the model matrix is the translation, and its element 2 is z.
  for (const auto& it : pass.transparent) z.push_back(it.model[3][2]);
  EXPECT_EQ(z, (std::vector<float>{20, 8, 3}));
  ASSERT_EQ(pass.opaque.size(), 3u);
  // Same material side by side, so they can be drawn in one go.
  bool together = pass.opaque[1].material == pass.opaque[0].material ||
                  pass.opaque[1].material == pass.opaque[2].material;
  EXPECT_TRUE(together);
  // Different materials at the two ends, with the middle matching one of them, allow A A B or A B
  // B but not A B A. Which group comes first is left open.
  EXPECT_NE(pass.opaque[0].material, pass.opaque[2].material);
}

TEST_F(RenderFrameTest, TransparentParticlesSortAmongTransparentMeshes) {
  auto glass = eng::Material::Lit({1, 1, 1, 0.5f});
  Put("near", 2, glass);
  Put("far", 30, glass);
  eng::SceneObject& fx = scene().CreateObject("fx");
  fx.transform().localPosition = {0, 0, 10};
  auto& ps = fx.AddComponent<eng::ParticleSystem>();
  // Emit adds the particles at once, so no frame has to run before gathering.
  ps.Emit(3);
  eng::RenderFrame f;
  eng::RenderSystem::Gather(engine(), f);
  const auto& t = f.cameras[0].transparent;
  // Two meshes and a single item for the whole particle system, at depths 30, 10 and 2, so the
  // particles belong in the middle.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_TRUE(t[0].mesh && t[2].mesh);
  // A batch item carries an index into the pass's batches, which must be checked before the cast
  // to size_t.
  ASSERT_GE(t[1].batch, 0);
  // Four corners for each of the 3 particles.
  EXPECT_EQ(f.cameras[0].batches[size_t(t[1].batch)].vertices.size(), 12u);
}

TEST_F(RenderFrameTest, LineIsARibbonOfItsWidthFacingTheCamera) {
  eng::SceneObject& o = scene().CreateObject("beam");
  auto& line = o.AddComponent<eng::LineRenderer>();
  line.SetPositions({{-1, 0, 10}, {1, 0, 10}, {1, 2, 10}});
  line.width = 0.5f;
  line.startColor = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 1};
  eng::RenderFrame f;
  eng::RenderSystem::Gather(engine(), f);
  ASSERT_EQ(f.cameras[0].batches.size(), 1u);
  const auto& v = f.cameras[0].batches[0].vertices;
  ASSERT_EQ(v.size(), 8u);  // one quad per segment
  // In each group of four, the first two vertices span the width and the third is diagonal to the
  // first, so the midpoint of those two is the quad's centre.
  for (size_t q = 0; q < 8; q += 4) {
    glm::vec3 across = v[q + 1].position - v[q].position;
    EXPECT_NEAR(glm::length(across), 0.5f, 1e-4f);
    glm::vec3 mid = (v[q].position + v[q + 2].position) * 0.5f;
    EXPECT_NEAR(glm::dot(glm::normalize(across), glm::normalize(-mid)), 0, 1e-4f)
        << "the ribbon turns its face to the camera at the origin";
  }
  EXPECT_EQ(v[0].color, (eng::Color{1, 0, 0, 1}));
  // Vertex 6 is the third corner of the second quad, at the far end of the line.
  EXPECT_EQ(v[6].color, (eng::Color{0, 0, 1, 1}));
  line.positions.resize(1);  // one point draws nothing
  // Gathering into the same frame must also drop the batch left from the call above.
  eng::RenderSystem::Gather(engine(), f);
  EXPECT_TRUE(f.cameras[0].batches.empty());
}

// One object is switched off as a whole, the other only in its renderer. All three share a
// position and material, so nothing but that state can leave them out.
TEST_F(RenderFrameTest, InactiveAndDisabledRenderersAreLeftOut) {
  auto m = eng::Material::Lit({1, 1, 1, 1});
  Put("off", 5, m).SetActive(false);
  Put("disabled", 5, m).GetComponent<eng::MeshRenderer>()->SetEnabled(false);
  Put("on", 5, m);
  eng::RenderFrame f;
  eng::RenderSystem::Gather(engine(), f);
  EXPECT_EQ(f.cameras[0].opaque.size(), 1u);
}

TEST_F(RenderFrameTest, CameraProjectsAndUnprojectsScreenPoints) {
  eng::Camera* cam = eng::Camera::Main(scene());
  ASSERT_TRUE(cam);
  cam->transform().localPosition = {1, 2, -5};
  cam->transform().LookAt({1, 2, 0});
  eng::Screen s;
  // The point lies straight ahead of the camera, so it maps to the screen centre, and z is its
  // distance, 5 - (-5) = 10, not a normalised depth.
  glm::vec3 p = cam->WorldToScreenPoint({1, 2, 5}, s);
  EXPECT_NEAR(p.x, s.width / 2.0f, 0.01f);
  EXPECT_NEAR(p.y, s.height / 2.0f, 0.01f);
  EXPECT_NEAR(p.z, 10, 1e-3f);
  // Something up and to the right lands up and to the right on screen.
  glm::vec3 q = cam->WorldToScreenPoint({2, 3, 5}, s);
  EXPECT_GT(q.x, p.x);
  EXPECT_GT(q.y, p.y);
  // The ray through that screen point passes through the world point.
  eng::Ray r = cam->ScreenPointToRay({q.x, q.y}, s);
  glm::vec3 target(2, 3, 5);
  // The dot product is the distance along the ray to the point nearest the target, which holds for
  // a direction of unit length.
  glm::vec3 closest = r.GetPoint(glm::dot(target - r.origin, r.direction));
  EXPECT_NEAR(glm::distance(closest, target), 0, 1e-3f);
}

}  // namespace

namespace {

// A backend that draws nothing is handed no camera passes (a headless run gathers nothing
// for it), one that asks for them gets them, and a screenshot request gathers them anyway.
TEST_F(RenderFrameTest, CameraPassesAreGatheredOnlyForABackendThatWantsThem) {
  Put("box", 5, eng::Material::Lit({1, 0, 0, 1}));
  struct Case {
    bool wants, screenshot;
    size_t passes;
  };
  for (Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}}) {
    // Each case installs a new backend whose counters start at zero, so a single frame must read
    // as 1 every time.
    auto& render =
        engine().AddSystem<eng::RenderSystem>(std::make_unique<eng::NullRenderBackend>(c.wants));
    if (c.screenshot) render.RequestScreenshot(::testing::TempDir() + "never.png");
    Frames(1);
    auto& backend = static_cast<eng::NullRenderBackend&>(render.backend());
    EXPECT_EQ(backend.stats().frames, 1) << c.wants << c.screenshot;
    EXPECT_EQ(backend.stats().cameras, c.passes) << c.wants << c.screenshot;
    // The scene holds one box in view, so the opaque count equals the pass count.
    EXPECT_EQ(backend.stats().opaqueItems, c.passes) << c.wants << c.screenshot;
    // The screen size is filled in even when no pass is gathered.
    EXPECT_EQ(render.lastFrame().screen.width, engine().screen().width);
    // The null backend yields no image, so even the requested screenshot does not count as taken.
    EXPECT_FALSE(render.lastScreenshotOk());
  }
}

}  // namespace
