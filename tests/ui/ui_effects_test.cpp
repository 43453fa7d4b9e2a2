// The small UI effects: a panel's or an image's fade along its curve when it starts (once,
// on the real clock, with its end step), and the mesh graphic stretched over its rect.
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"
#include "engine/object/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "src/ui/ui_fade_canvas.h"
#include "src/ui/ui_fade_image.h"
#include "src/ui/ui_mesh.h"
#include "support/engine_fixture.h"

namespace {

class UiEffectsTest : public EngineTest {
protected:
  void SetUp() override {
    BootEmpty();
    eng::ui::Install(engine());
    canvasObj = &scene().CreateObject("canvas");
    canvasObj->AddComponent<eng::ui::Canvas>();
    Frames(3);  // away from the first frame, whose delta is 0
  }
  eng::SceneObject& Panel(const char* name) {
    auto& o = scene().CreateObject(name, canvasObj);
    o.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 50});
    return o;
  }
  const eng::DrawList2D& DrawList() {
    return engine().GetSystem<eng::ui::UiSystem>()->FrameDrawList2D();
  }

  eng::SceneObject* canvasObj = nullptr;
};

// The fade as the two components see it: the opacity they write, on a panel of each kind.
struct FadeTarget {
  const char* name;
  bool image;
};
const FadeTarget kTargets[] = {{"canvas", false}, {"image", true}};

class FadeTest : public UiEffectsTest, public ::testing::WithParamInterface<FadeTarget> {
protected:
  // A panel with the fade; the image starts blue-green, so its colour must keep those.
  eng::SceneObject& Faded(const eng::AnimationCurve& cv, float time, bool autoDestroy) {
    eng::SceneObject& o = Panel("faded");
    if (GetParam().image) {
      o.AddComponent<eng::ui::Image>().color = {0.2f, 0.4f, 0.6f, 1};
      auto& f = o.AddComponent<ui_fade_image>();
      f.cv = cv, f.fadeTime = time, f.autoDestroy = autoDestroy;
    } else {
      o.AddComponent<eng::ui::CanvasGroup>();
      auto& f = o.AddComponent<ui_fade_canvas>();
      f.cv = cv, f.fadeTime = time, f.autoDestroy = autoDestroy;
    }
    return o;
  }
  float Alpha(const eng::SceneObject& o) const {
    if (GetParam().image) return o.GetComponent<eng::ui::Image>()->color.a;
    return o.GetComponent<eng::ui::CanvasGroup>()->alpha;
  }
  void ExpectColourKept(const eng::SceneObject& o) const {
    if (!GetParam().image) return;
    const eng::Color c = o.GetComponent<eng::ui::Image>()->color;
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
  }
};

TEST_P(FadeTest, FollowsTheCurveOverItsTimeThenDestroysTheObject) {
  // From 1 down to 0.2 over half a second (30 frames).
  eng::SceneObject& o = Faded(eng::AnimationCurve::Linear(0, 1, 1, 0.2f), 0.5f, true);
  eng::ObjectRef ref(&o);
  Frames(1);  // the first step comes at the start, with progress 0
  EXPECT_NEAR(Alpha(o), 1.0f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(Alpha(o), 1.0f - 0.8f * 15 / 30.0f, 0.03f);
  ExpectColourKept(o);
  Frames(13);
  ASSERT_TRUE(ref);
  EXPECT_LT(Alpha(o), 0.3f);
  Frames(5);
  EXPECT_FALSE(ref) << "the end step destroys the object";
}

TEST_P(FadeTest, WithoutAutoDestroyTheObjectStaysAtTheLastOpacityGiven) {
  eng::SceneObject& o = Faded(eng::AnimationCurve::Linear(0, 0, 1, 1), 0.25f, false);
  eng::ObjectRef ref(&o);
  Frames(60);
  ASSERT_TRUE(ref);
  // The last step had a progress just under 1; the end writes nothing.
  EXPECT_GT(Alpha(o), 0.9f);
  EXPECT_LT(Alpha(o), 1.0f);
  ExpectColourKept(o);
  // Shown again, it does not fade again.
  o.SetActive(false);
  Frames(1);
  o.SetActive(true);
  Frames(2);
  EXPECT_GT(Alpha(o), 0.9f);
}

TEST_P(FadeTest, ZeroTimeHoldsTheCurvesEndForOneSecondBeforeTheEnd) {
  eng::SceneObject& o = Faded(eng::AnimationCurve::Linear(0, 0.1f, 1, 0.7f), 0, true);
  eng::ObjectRef ref(&o);
  Frames(1);
  EXPECT_NEAR(Alpha(o), 0.7f, 1e-4f);
  Frames(55);
  ASSERT_TRUE(ref) << "still inside its second";
  EXPECT_NEAR(Alpha(o), 0.7f, 1e-4f);
  Frames(10);
  EXPECT_FALSE(ref);
}

TEST_P(FadeTest, AFadeWhoseComponentDiesStopsWithoutItsEndStep) {
  eng::SceneObject& o = Faded(eng::AnimationCurve::Linear(0, 0, 1, 1), 0.5f, true);
  eng::ObjectRef ref(&o);
  Frames(10);
  if (GetParam().image)
    scene().Destroy(*o.GetComponent<ui_fade_image>());
  else
    scene().Destroy(*o.GetComponent<ui_fade_canvas>());
  Frames(1);  // destroying takes effect at the frame's end
  const float at = Alpha(o);
  Frames(60);
  ASSERT_TRUE(ref) << "the end step (destroy) must not run";
  EXPECT_EQ(Alpha(o), at);
  EXPECT_LT(at, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(UiFade, FadeTest, ::testing::ValuesIn(kTargets),
                         [](const auto& c) { return std::string(c.param.name); });

// A mesh template of positions (x, y) and triangles.
eng::MeshPtr Template(std::vector<glm::vec2> xy, std::vector<uint32_t> tris) {
  auto m = std::make_shared<eng::Mesh>();
  for (glm::vec2 p : xy) m->vertices.push_back({{p.x, p.y, 0}});
  m->indices = std::move(tris);
  return m;
}

TEST(UIMeshBuild, VerticesAndTextureCoordinatesFromThePivotAndSize) {
  struct Case {
    const char* what;
    bool flipU, flipV;
    glm::vec2 uv;
  };
  const Case cases[] = {{"plain", false, false, {1, 1}},
                        {"flipU", true, false, {0, 1}},
                        {"flipV", false, true, {1, 0}},
                        {"both", true, true, {0, 0}}};
  for (const Case& c : cases) {
    UIMesh m;
    m.mesh = Template({{-1, 1}, {0, 0}, {-0.5f, 0.25f}}, {0, 1, 2});
    m.flipTexU = c.flipU;
    m.flipTexV = c.flipV;
    std::vector<UIMesh::Vertex> out{{{9, 9}, {9, 9}}};  // cleared first
    m.Build({100, 50}, {0.5f, 0.5f}, out);
    ASSERT_EQ(out.size(), 3u) << c.what;
    EXPECT_EQ(out[0].pos, glm::vec2(50, 25)) << c.what;
    EXPECT_EQ(out[0].uv, c.uv) << c.what;
    EXPECT_EQ(out[1].pos, glm::vec2(-50, -25)) << c.what;  // (0, 0): the bottom-left corner
    EXPECT_EQ(out[2].pos, glm::vec2(0, -12.5f)) << c.what;
  }
  // Another pivot moves the shape, not its size: pivot (0, 1) puts (0, 0) at (0, -h).
  UIMesh m;
  m.mesh = Template({{0, 0}, {-1, 1}}, {});
  std::vector<UIMesh::Vertex> out;
  m.Build({100, 50}, {0, 1}, out);
  EXPECT_EQ(out[0].pos, glm::vec2(0, -50));
  EXPECT_EQ(out[1].pos, glm::vec2(100, 0));
}

TEST(UIMeshTexture, SameTextureKeepsTheBuildANewOneMarksItAndNoneIsPlainWhite) {
  UIMesh m;
  ASSERT_TRUE(m.mainTexture());
  EXPECT_EQ(m.mainTexture()->rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
  EXPECT_FALSE(m.texture());
  auto tex = std::make_shared<eng::Texture>();
  m.SetTexture(tex);
  EXPECT_EQ(m.texture(), tex);
  EXPECT_EQ(m.mainTexture(), tex);
  eng::DrawList2D list;
  eng::ui::UiNode node;
  node.local = {{-50, -25}, {50, 25}};
  m.mesh = Template({{0, 0}, {-1, 0}, {-1, 1}}, {0, 1, 2});
  m.Populate(list, node, {1, 1, 1, 1});
  EXPECT_FALSE(m.geometryDirty());
  m.SetTexture(tex);
  EXPECT_FALSE(m.geometryDirty()) << "the same texture does nothing";
  m.SetTexture(std::make_shared<eng::Texture>());
  EXPECT_TRUE(m.geometryDirty());
}

TEST_F(UiEffectsTest, UIMeshDrawsItsTrianglesStretchedOverItsRectAndRebuildsOnResize) {
  eng::SceneObject& o = Panel("mesh");
  auto& m = o.AddComponent<UIMesh>();
  // A triangle filling the left-bottom half and a quad's worth of the rest, the indices in
  // the template's order.
  m.mesh = Template({{0, 0}, {-1, 0}, {-1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3});
  m.color = {1, 0, 0, 0.5f};
  Frames(1);
  auto rt = o.GetComponent<eng::ui::RectTransform>();
  const eng::DrawList2D& l = DrawList();
  ASSERT_EQ(l.vertices.size(), 4u);
  ASSERT_EQ(l.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(l.commands.size(), 1u);
  EXPECT_FALSE(l.commands[0].texture) << "no texture: the plain colour";
  EXPECT_EQ(l.vertices[0].color, (eng::Color{1, 0, 0, 0.5f}));
  // The template fills the rect exactly: x 0 on the left edge, -1 on the right.
  const eng::ui::Rect r = rt->WorldRect();
  EXPECT_NEAR(l.vertices[0].pos.x, r.min.x, 1e-3f);
  EXPECT_NEAR(l.vertices[0].pos.y, r.min.y, 1e-3f);
  EXPECT_NEAR(l.vertices[2].pos.x, r.max.x, 1e-3f);
  EXPECT_NEAR(l.vertices[2].pos.y, r.max.y, 1e-3f);
  // The texture upright: the top of the shape (v 1 up) takes the texture's top row (0 down).
  EXPECT_EQ(l.vertices[0].uv, glm::vec2(0, 1));
  EXPECT_EQ(l.vertices[2].uv, glm::vec2(1, 0));

  rt->sizeDelta = {300, 80};
  Frames(1);
  const eng::ui::Rect r2 = rt->WorldRect();
  ASSERT_GT(r2.size().x, r.size().x);
  EXPECT_NEAR(DrawList().vertices[2].pos.x, r2.max.x, 1e-3f);
  EXPECT_NEAR(DrawList().vertices[2].pos.y, r2.max.y, 1e-3f);
}

}  // namespace
