#pragma once
// A laser beam between post A and post B. Data [x, z, dx, dz]: A at (x, z), B at
// (x + dx, z + dz). Contact is tested geometrically against the player's circle.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/scene_object.h"
#include "src/stage/item.h"
#include "src/stage/item_posts.h"

// What the editor's laser tool kit does with its preview object.
class ILazer {
public:
  virtual ~ILazer() = default;
  virtual void SetAPos(const glm::vec3& p) = 0;
  virtual void SetBPos(const glm::vec3& p) = 0;
  virtual void Destroy() = 0;
};

class ItemLazer : public Item, public ILazer {
public:
  // The two posts, and an optional beam that draws itself between them (hidden while both
  // posts stand at one place).
  eng::Ref<eng::SceneObject> p1, p2, beam;
  float tumbaCollisionRad = 0.4f;
  // Half the beam's width.
  static constexpr float BeamHalfWidth = 0.25f;
  // Nothing of the laser lies more than this ahead of the player: no test.
  static constexpr float AheadSkip = 1.0f;

  glm::vec3 mStartPivotPos{0.0f};
  glm::vec3 mDir{0.0f, 0.0f, 1.0f};
  float mLength = 0;
  bool mSinglePlace = false;

  void Init(const eng::Json& param) override;
  void XUpdate(float, const UpdateData&) override {}
  bool XCollision(const UpdateData& data) override;
  glm::vec3 pos() const override { return mStartPivotPos; }

  void SetAPos(const glm::vec3& p) override;
  void SetBPos(const glm::vec3& p) override;
  void Destroy() override;

  glm::vec3 APos() const;
  glm::vec3 BPos() const;
  void SolveData();

  // The laser on the ground, as contact sees it.
  struct Shape {
    glm::vec2 a{0.0f}, b{0.0f};  // the posts (x, z)
    glm::vec2 dir{0.0f, 1.0f};   // from a to b
    float length = 0;
    bool singlePlace = false;
    float postRad = 0;
    // How far the road point p (x, z) stays clear of the posts and the beam: the distance
    // to the nearest, less its reach; negative inside. A player touches the laser where
    // the clearance is below its radius.
    float Clearance(glm::vec2 p) const;
  };
  Shape shape() const;
};
