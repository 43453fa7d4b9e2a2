#pragma once
// A post sliding from side to side between x = -3 and x = 3. Data [x, z, speed]: speed a
// whole number, -3..-1 or 1..3, whose sign is the first direction; 3 units per second each.
#include <glm/vec3.hpp>
#include <string>

#include "engine/object/scene_object.h"
#include "src/stage/item.h"

class ItemHMover : public Item {
public:
  // The post, spun while it moves.
  eng::Ref<eng::SceneObject> stolb;
  // Template of the editor's floor label; its tree carries a TextMesh.
  std::string prefabDescFloor;

  glm::vec3 mStartPivotPos{0.0f};
  eng::Ref<eng::SceneObject> mDescFloor;
  float mDir = 0;
  float mCurPoint = 0;
  float mMinX = -3;
  float mMaxX = 3;
  float mPeriodSec = 0;
  long long mPeriodTick = 0;
  float yOffset = 0;

  // Units per second of one step of data speed.
  static constexpr float SpeedUnit = 3.0f;

  void Start() override;
  void Init(const eng::Json& param) override;
  void XUpdate(float dt, const UpdateData& data) override;
  bool XCollision(const UpdateData&) override { return false; }
  bool IsUpdated() const override { return true; }
  glm::vec3 pos() const override { return mStartPivotPos; }
  void OnTriggerEnter(eng::Collider& other) override;
  void OnDestroy() override;

  // Where the post is across the road and its velocity, units per second.
  struct Slide {
    float x = 0;
    float dir = 0;
  };
  // One step of dt of the post's rule: it moves by dir * dt and turns at minX and maxX. The
  // post steps by it and so does everything that looks ahead of it.
  static Slide SlideAfter(Slide now, float minX, float maxX, float dt);
  Slide slide() const { return {mCurPoint, mDir}; }
  // One step of dt of this post.
  void SolveDstPoint(float dt);
  // "R" or "L" by direction, then |dir| / 2: what the editor's label shows.
  static std::string FloorLabelText(float dir);
};
