#pragma once
// The editor's cursor: the view is dragged like a map, the cursor moving against the finger;
// the snapped position steps from grid point to grid point and the cursor object slides
// after it. On a desktop the mouse wheel scrolls along the road and the arrow keys step the
// cursor by one snap step.
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "src/editor/i_ed_cursor.h"

class EdCursor : public eng::Component, public IEdCursor {
public:
  // Smoothing of the cursor object toward the snapped position, per second.
  static constexpr float FollowRate = 36;
  // Road units per wheel notch.
  static constexpr float WheelStep = 2;

  eng::Multicast<const glm::vec3&> onChangePos_;
  glm::vec3 mRealPos{0.0f};
  glm::vec3 mCursorPos{0.0f};
  glm::vec3 mPrevCursorPos{0.0f};
  float mGridSize = 1;
  float mMinX = -3.5f;
  float mMaxX = 3.5f;
  // Where the wheel scrolls the road (the touch area); empty: anywhere on the screen.
  eng::Ref<eng::ui::RectTransform> wheelArea;

  eng::Multicast<const glm::vec3&>& onChangePos() override { return onChangePos_; }
  glm::vec3 GetSnapPos() const override { return mCursorPos; }
  glm::vec3 GetRealPos() const override { return mRealPos; }
  void SetPos(const glm::vec3& pos) override;
  void SetMinMaxX(float minX, float maxX) override;
  void SetGridSize(float gridSize) override;

  glm::vec3 LimitAndSnap(const glm::vec3& p) const;
  // Bound to the drag events of the editor's touch area.
  void OnDragDelegate(const eng::ui::PointerEventData& data);
  // Moves the real position by a world offset (x, z) as a drag does, announcing a new
  // snapped position.
  void MoveBy(float dx, float dz);

  void Update() override;

private:
  float Step() const { return mGridSize * 0.25f; }
  // World units per screen point of the editor camera.
  float UnitsPerPoint() const;
  void ReadDesktopInput();
};
