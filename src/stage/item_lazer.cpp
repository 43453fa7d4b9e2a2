#include "src/stage/item_lazer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/scene.h"
#include "src/stage/item_posts.h"

namespace {

// Stretches a beam (a unit-long part along its z) from a to b.
void StretchBeam(eng::SceneObject* beam, glm::vec3 a, glm::vec3 b, bool hidden) {
  if (!beam) return;
  beam->SetActive(!hidden);
  glm::vec3 d = b - a;
  float len = glm::length(d);
  eng::Transform& t = beam->transform();
  t.SetPosition((a + b) * 0.5f);
  if (len > 1e-4f) t.SetRotation(glm::quatLookAtLH(d / len, glm::vec3(0, 1, 0)));
  t.localScale = {1.0f, 1.0f, std::max(len, 1e-3f)};
}

}  // namespace

glm::vec3 ItemLazer::APos() const { return ItemPosts::PartPos(p1); }
glm::vec3 ItemLazer::BPos() const { return ItemPosts::PartPos(p2); }

void ItemLazer::Init(const eng::Json& param) {
  mStartPivotPos = ItemPosts::Place(param, p1, p2);
  SolveData();
}

void ItemLazer::SolveData() {
  glm::vec3 a = APos(), b = BPos();
  if (glm::distance(a, b) <= ItemPosts::SinglePlaceDist) {
    mLength = 0.001f;
    mSinglePlace = true;
  } else {
    glm::vec3 d(b.x - a.x, 0.0f, b.z - a.z);
    mLength = glm::length(d);
    // Posts stacked one above the other have no ground direction.
    mDir = mLength > 0 ? d / mLength : glm::vec3(0, 0, 1);
  }
  StretchBeam(beam.Get(), a, b, mSinglePlace);
}

void ItemLazer::SetAPos(const glm::vec3& p) {
  if (p1) p1->transform().SetPosition(p);
  SolveData();
}

void ItemLazer::SetBPos(const glm::vec3& p) {
  if (p2) p2->transform().SetPosition(p);
  SolveData();
}

void ItemLazer::Destroy() { scene().Destroy(sceneObject()); }

ItemLazer::Shape ItemLazer::shape() const {
  glm::vec3 a = APos(), b = BPos();
  return {{a.x, a.z}, {b.x, b.z}, {mDir.x, mDir.z}, mLength, mSinglePlace, tumbaCollisionRad};
}

float ItemLazer::Shape::Clearance(glm::vec2 p) const {
  float c = std::min(glm::distance(a, p), glm::distance(b, p)) - postRad;
  if (singlePlace) return c;
  glm::vec2 v = p - a;
  float along = glm::dot(dir, v);
  if (along > 0 && along < length)
    c = std::min(c, std::fabs(v.x * dir.y - v.y * dir.x) - BeamHalfWidth);
  return c;
}

bool ItemLazer::XCollision(const UpdateData& data) {
  Shape s = shape();
  // The nearest end of the laser decides whether it is still too far ahead.
  if (std::min(s.a.y, s.b.y) - data.playerPos.y > AheadSkip) return false;
  return s.Clearance(data.playerPos) < data.playerRad;
}
