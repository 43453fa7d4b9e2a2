#pragma once
// A ball rolling back and forth between post A and post B, in phase with the global clock.
// Data [x, z, dx, dz, speed]: posts as for the laser, speed a whole number 1..3.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/scene_object.h"
#include "src/stage/item.h"
#include "src/stage/item_posts.h"

// What the editor's walking-ball tool kit does with its preview object.
class IWalkBall {
public:
  virtual ~IWalkBall() = default;
  virtual void SetAPos(const glm::vec3& p) = 0;
  virtual void SetBPos(const glm::vec3& p) = 0;
  virtual void DestroyIt() = 0;
};

class ItemWalkBall : public Item, public IWalkBall {
public:
  eng::Ref<eng::SceneObject> p1, p2, ball;
  float tumbaCollisionRad = 0.4f;
  float ballCollisionRad = 0.5f;
  float ballSpeed = 0;
  // Nothing of the item lies more than this ahead of the player: no test.
  static constexpr float AheadSkip = 5.0f;

  glm::vec3 mStartPivotPos{0.0f};
  glm::vec3 dir{0.0f, 0.0f, 1.0f};
  float length = 0;
  bool singlePlace = false;

  void Init(const eng::Json& param) override;
  void XUpdate(float, const UpdateData&) override { SolveBallPos(); }
  bool XCollision(const UpdateData& data) override;
  bool IsUpdated() const override { return true; }
  glm::vec3 pos() const override { return mStartPivotPos; }

  void SetAPos(const glm::vec3& p) override;
  void SetBPos(const glm::vec3& p) override;
  void DestroyIt() override;

  glm::vec3 APos() const;
  glm::vec3 BPos() const;
  void SolveData();
  // Where the ball is at clock time t.
  glm::vec3 BallPosAt(double t) const;

  // The item on the ground, as contact sees it.
  struct Shape {
    glm::vec2 a{0.0f}, b{0.0f};  // the posts (x, z)
    float postRad = 0;
    float ballRad = 0;
    // How far the road point p (x, z) stays clear of the posts and of the ball at `at`:
    // the distance to the nearest, less its reach; negative inside. A player touches the
    // item where the clearance is below its radius.
    float Clearance(glm::vec2 p, const glm::vec3& at) const;
  };
  Shape shape() const;
  void SolveBallPos();
};
