// The world matrix is kept between calls: every change to a transform, to one above it or to
// who its parent is must show in the next answer, for it and for the transforms below it.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "support/engine_fixture.h"

namespace {

// The world matrix as the parent chain gives it, built afresh.
glm::mat4 Rebuilt(const eng::Transform& t) {
  return t.parent() ? Rebuilt(*t.parent()) * t.LocalMatrix() : t.LocalMatrix();
}

class TransformTest : public EngineTest {
protected:
  TransformTest() {
    BootEmpty();
    top = &scene().CreateObject("top").transform();
    mid = &scene().CreateObject("mid", &top->sceneObject()).transform();
    low = &scene().CreateObject("low", &mid->sceneObject()).transform();
    side = &scene().CreateObject("side", &mid->sceneObject()).transform();
    other = &scene().CreateObject("other").transform();
    top->localPosition = {1, 2, 3};
    mid->localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    low->localScale = {2, 2, 2};
    other->localPosition = {-4, 0, 9};
  }
  eng::Transform *top, *mid, *low, *side, *other;
};

TEST_F(TransformTest, TheWorldMatrixFollowsEveryChangeAboveAndOnATransform) {
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"top moves", [&] { top->localPosition.x += 5; }},
      {"mid turns",
       [&] {
         mid->Rotate({0, 30, 0});
       }},
      {"mid scales one axis", [&] { mid->localScale[1] = 3; }},
      {"low moves in world space",
       [&] {
         low->SetPosition({7, 7, 7});
       }},
      {"low's parent becomes top", [&] { low->SetParent(top); }},
      {"mid leaves top", [&] { mid->SetParent(nullptr); }},
      {"low moves under other", [&] { low->SetParent(other, true); }},
      {"other turns to look",
       [&] {
         other->LookAt({0, 0, 0});
       }},
      {"low's scale is set back", [&] { low->localScale = glm::vec3(1); }},
  };
  for (const Change& c : changes) {
    // Every matrix read before the change, so each answer below could come from the cache.
    for (eng::Transform* t : {top, mid, low, side, other}) t->WorldMatrix();
    c.apply();
    for (eng::Transform* t : {top, mid, low, side, other}) {
      EXPECT_EQ(t->WorldMatrix(), Rebuilt(*t)) << c.what << ": " << t->sceneObject().name;
      glm::vec3 at = t->parent() ? glm::vec3(Rebuilt(*t->parent()) * glm::vec4(t->localPosition, 1))
                                 : t->localPosition;
      EXPECT_EQ(t->position(), at) << c.what << ": " << t->sceneObject().name;
    }
  }
}

}  // namespace
