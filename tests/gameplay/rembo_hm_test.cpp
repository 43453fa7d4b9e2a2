// The road-following mesh: a copy of its source raised by the road's height under each
// vertex, the source itself left as it was.
#include "src/gameplay/rembo_hm.h"

#include <gtest/gtest.h>

#include "engine/object/scene.h"
#include "engine/render/mesh_renderer.h"
#include "src/gameplay/cfg_road.h"
#include "src/scenes/round_templates.h"
#include "support/engine_fixture.h"
#include "support/round_fixture.h"

namespace {

// A road that climbs 4 units over z 20..40 and dips again by z 60.
std::shared_ptr<CfgRoad> Hill() {
  auto road = std::make_shared<CfgRoad>(RoundTemplates::MakeRoadConfig());
  road->Height = eng::AnimationCurve({{20, 0, 0, 0}, {40, 4, 0, 0}, {60, 1, 0, 0}});
  return road;
}

class RemboHMTest : public EngineTest {
protected:
  RemboHMTest() { BootEmpty(); }
  // An object at z with the component, over a mesh that spans z -3..3.
  RemboHM& Make(float z, std::shared_ptr<const CfgRoad> road) {
    auto& o = scene().CreateObject("walkway");
    o.transform().SetPosition({1, 0, z});
    o.AddComponent<eng::MeshRenderer>(source, nullptr);
    auto& r = o.AddComponent<RemboHM>();
    r.meshOriginal = source;
    r.cfg = std::move(road);
    return r;
  }
  const eng::Mesh& Drawn(const RemboHM& r) {
    return *r.sceneObject().GetComponent<eng::MeshRenderer>()->mesh;
  }
  eng::MeshPtr source = eng::Mesh::Box({2, 0.5f, 6});
  const eng::Mesh original = *source;
};

TEST_F(RemboHMTest, OnTheFlatRoadTheCopyIsTheSource) {
  RemboHM& r = Make(30, std::make_shared<CfgRoad>(RoundTemplates::MakeRoadConfig()));
  Frames(1);
  const eng::Mesh& drawn = Drawn(r);
  ASSERT_EQ(drawn.vertices.size(), original.vertices.size());
  for (size_t i = 0; i < drawn.vertices.size(); ++i) {
    EXPECT_EQ(drawn.vertices[i].position, original.vertices[i].position) << i;
    EXPECT_EQ(drawn.vertices[i].normal, original.vertices[i].normal) << i;
    EXPECT_EQ(drawn.vertices[i].uv, original.vertices[i].uv) << i;
  }
  EXPECT_EQ(drawn.indices, original.indices);
  EXPECT_EQ(drawn.boundsMin(), original.boundsMin());
  EXPECT_EQ(drawn.boundsMax(), original.boundsMax());
}

TEST_F(RemboHMTest, OnAHillEachVertexRisesByTheRoadHeightUnderIt) {
  auto hill = Hill();
  // On the climb, at its top (the front and back lie on either side of it) and past it.
  for (float z : {25.0f, 40.0f, 70.0f}) {
    RemboHM& r = Make(z, hill);
    Frames(1);
    const eng::Mesh& drawn = Drawn(r);
    ASSERT_NE(&drawn, source.get()) << "the source is shared: it must stay as it was";
    ASSERT_EQ(drawn.vertices.size(), original.vertices.size());
    float top = -1e9f;
    for (size_t i = 0; i < drawn.vertices.size(); ++i) {
      glm::vec3 was = original.vertices[i].position, now = drawn.vertices[i].position;
      EXPECT_FLOAT_EQ(now.y, was.y + hill->GetUpOffset(z + was.z)) << "z " << z << ", vertex " << i;
      EXPECT_EQ(now.x, was.x);
      EXPECT_EQ(now.z, was.z);
      EXPECT_EQ(source->vertices[i].position, was) << "the source was changed";
      top = std::max(top, now.y);
    }
    EXPECT_FLOAT_EQ(drawn.boundsMax().y, top) << "bounds of the raised copy, z " << z;
  }
  // On the climb the front stands higher than the back: the copy follows the slope.
  const eng::Mesh& climb = Drawn(*scene().FindAll<RemboHM>().front());
  EXPECT_NEAR(climb.boundsMax().y - original.boundsMax().y, hill->GetUpOffset(28), 1e-5f);
  EXPECT_GT(hill->GetUpOffset(28), hill->GetUpOffset(22) + 0.5f);
}

TEST_F(RemboHMTest, OnASlopeTheNormalsStandOnTheRaisedSurface) {
  auto ramp = std::make_shared<CfgRoad>();
  ramp->Height = eng::AnimationCurve::Linear(0, 0, 100, 10);  // one in ten, all along
  RemboHM& r = Make(50, ramp);
  Frames(1);
  const eng::Mesh& drawn = Drawn(r);
  // The top face's corners (up normals in the source): front and back at the same x.
  glm::vec3 front(0.0f), back(0.0f), up(0.0f);
  for (size_t i = 0; i < drawn.vertices.size(); ++i) {
    const eng::MeshVertex& was = original.vertices[i];
    const eng::MeshVertex& now = drawn.vertices[i];
    EXPECT_NEAR(glm::length(now.normal), 1.0f, 1e-5f) << i;
    if (was.normal == glm::vec3(0, 1, 0) && was.position.x > 0) {
      (was.position.z > 0 ? front : back) = now.position;
      up = now.normal;
    }
    if (was.normal.y == 0) {
      EXPECT_EQ(now.normal, was.normal) << "upright faces stay upright, " << i;
    }
  }
  ASSERT_GT(front.y, back.y + 0.5f) << "the top climbs";
  EXPECT_NEAR(glm::dot(up, glm::normalize(front - back)), 0.0f, 1e-4f);
  EXPECT_GT(up.y, 0.99f);
}

TEST_F(RemboHMTest, WithoutARoadOrAMeshTheObjectKeepsItsMesh) {
  RemboHM& noRoad = Make(30, nullptr);  // no round: no road to follow
  RemboHM& noMesh = Make(30, Hill());
  noMesh.meshOriginal = nullptr;
  Frames(1);
  EXPECT_EQ(noRoad.sceneObject().GetComponent<eng::MeshRenderer>()->mesh, source);
  EXPECT_EQ(noMesh.sceneObject().GetComponent<eng::MeshRenderer>()->mesh, source);
}

TEST_F(RoundTest, RemboHMWithoutARoadOfItsOwnFollowsTheRounds) {
  Open("101.json");
  Frames(2);
  auto hill = Hill();
  ctx().RoadConfig = hill;
  auto& o = scene().CreateObject("walkway");
  o.transform().SetPosition({0, 0, 30});
  o.AddComponent<eng::MeshRenderer>();
  auto& r = o.AddComponent<RemboHM>();
  r.meshOriginal = eng::Mesh::Plane(2, 4);
  Frames(1);
  auto* holder = o.GetComponent<eng::MeshRenderer>();
  ASSERT_TRUE(holder && holder->mesh);
  for (const eng::MeshVertex& v : holder->mesh->vertices)
    EXPECT_FLOAT_EQ(v.position.y, hill->GetUpOffset(30 + v.position.z));
}

}  // namespace
