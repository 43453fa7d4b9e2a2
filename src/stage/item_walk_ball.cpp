/*
 * Swings a ball between two posts and tests the player's circle against the posts and the ball.
 * The ball's place is computed from the clock, not added up frame by frame, so frame rate does not
 * alter its path. After a post moves, SolveData must run before SolveBallPos, which uses the
 * stored dir and length.
 */
#include "src/stage/item_walk_ball.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/object/scene.h"
#include "src/core/g.h"
#include "src/stage/item_handler.h"
#include "src/stage/item_posts.h"

glm::vec3 ItemWalkBall::APos() const { return ItemPosts::PartPos(p1); }
glm::vec3 ItemWalkBall::BPos() const { return ItemPosts::PartPos(p2); }

void ItemWalkBall::Init(const eng::Json& param) {
  mStartPivotPos = ItemPosts::Place(param, p1, p2);
  ballSpeed = DataAt(param, 4) * 2.0f;
  SolveData();
  SolveBallPos();
}

void ItemWalkBall::SolveData() {
  glm::vec3 a = APos(), b = BPos();
  if (glm::distance(a, b) <= ItemPosts::SinglePlaceDist) {
    length = 0.001f;
    singlePlace = true;
    dir = glm::vec3(1.0f);
  } else {
    // The height difference is kept, so the ball runs along the straight line between posts at
    // different heights.
    glm::vec3 d = b - a;
    length = glm::length(d);
    dir = d / length;
  }
}

glm::vec3 ItemWalkBall::BallPosAt(double t) const {
  glm::vec3 a = APos();
  if (singlePlace) return a;
  // Dividing by length gives the same peak speed for every post distance: ballSpeed 2 peaks at 2 *
  // 3 * 3.1415 / 2, about 9.4 units per unit of clock time.
  double phase = ballSpeed * 3.0 * 3.1415 * t / length;
  // Maps the sine's -1..1 to 0..1 of the way: -1 is post A, 0 the middle, 1 post B.
  return a + dir * length * static_cast<float>(0.5 + 0.5 * std::sin(phase));
}

void ItemWalkBall::SolveBallPos() {
  if (ball) ball->transform().SetPosition(BallPosAt(G::time()));
}

void ItemWalkBall::SetAPos(const glm::vec3& p) {
  if (p1) p1->transform().SetPosition(p);
  SolveData();
  SolveBallPos();
}

void ItemWalkBall::SetBPos(const glm::vec3& p) {
  if (p2) p2->transform().SetPosition(p);
  SolveData();
  SolveBallPos();
}

void ItemWalkBall::DestroyIt() { scene().Destroy(sceneObject()); }

ItemWalkBall::Shape ItemWalkBall::shape() const {
  glm::vec3 a = APos(), b = BPos();
  return {{a.x, a.z}, {b.x, b.z}, tumbaCollisionRad, ballCollisionRad};
}

float ItemWalkBall::Shape::Clearance(glm::vec2 p, const glm::vec3& at) const {
  float post = std::min(glm::distance(a, p), glm::distance(b, p)) - postRad;
  return std::min(post, glm::distance(glm::vec2(at.x, at.z), p) - ballRad);
}

bool ItemWalkBall::XCollision(const UpdateData& data) {
  Shape s = shape();
  if (std::min(s.a.y, s.b.y) - data.playerPos.y > AheadSkip) return false;
  glm::vec3 at = ball ? ball->transform().position() : BallPosAt(G::time());
  return s.Clearance(data.playerPos, at) < data.playerRad;
}
