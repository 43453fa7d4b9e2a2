#include "src/stage/item_lazer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/object/scene.h"
#include "src/stage/item_posts.h"

namespace {

// The beam draws itself between the posts; a laser of one post has none.
void ShowBeam(eng::SceneObject* beam, bool hidden) {
  if (beam) beam->SetActive(!hidden);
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
  ShowBeam(beam.Get(), mSinglePlace);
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
