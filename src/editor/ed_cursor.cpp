#include "src/editor/ed_cursor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "src/core/g.h"
#include "src/editor/ed_camera.h"
#include "src/editor/i_ed_confirm.h"

glm::vec3 EdCursor::LimitAndSnap(const glm::vec3& p) const {
  float step = Step();
  float x = std::clamp(p.x, mMinX, mMaxX);
  // Toward zero, so the grid is the same on both sides of the road's middle.
  x = x > 0 ? std::floor(x / step) * step : std::ceil(x / step) * step;
  float z = std::floor(std::max(p.z, 0.0f) / step) * step;
  return {x, p.y, z};
}

void EdCursor::SetPos(const glm::vec3& pos) {
  mRealPos = pos;
  glm::vec3 s = LimitAndSnap(pos);
  mPrevCursorPos = mCursorPos = s;
  transform().SetPosition(s);
  onChangePos_.Invoke(s);
}

void EdCursor::SetMinMaxX(float minX, float maxX) {
  mMinX = minX;
  mMaxX = maxX;
}

void EdCursor::SetGridSize(float gridSize) {
  mGridSize = gridSize > 0 ? gridSize : 1;
  SetPos(mCursorPos);
}

float EdCursor::UnitsPerPoint() const {
  const eng::Camera* cam = nullptr;
  if (auto* ed = scene().FindFirst<EdCamera>()) cam = ed->sceneObject().GetComponent<eng::Camera>();
  if (!cam) cam = eng::Camera::Main(scene());
  float h = static_cast<float>(eng::Engine::Current().screen().height);
  if (!cam || h <= 0) return 0;
  return 2 * cam->orthographicSize / h;
}

void EdCursor::MoveBy(float dx, float dz) {
  mRealPos.x = std::clamp(mRealPos.x + dx, mMinX - 0.5f, mMaxX + 0.5f);
  mRealPos.z = std::max(mRealPos.z + dz, 0.0f);
  mCursorPos = LimitAndSnap(mRealPos);
  if (mCursorPos == mPrevCursorPos) return;
  mPrevCursorPos = mCursorPos;
  onChangePos_.Invoke(mCursorPos);
}

void EdCursor::OnDragDelegate(const eng::ui::PointerEventData& data) {
  // Pointer deltas are in screen points, so the scale is per point.
  float k = UnitsPerPoint();
  MoveBy(-k * data.delta.x, -k * data.delta.y);
}

void EdCursor::ReadDesktopInput() {
  // A question on the screen holds the view (delete mode would delete behind it).
  if (auto* confirm = scene().FindFirst<IEdConfirm>())
    if (confirm->IsOpen()) return;
  const eng::Input& in = eng::Input::Current();
  glm::vec2 wheel = in.wheelDelta();
  if (wheel.y != 0) {
    auto* area = wheelArea.Get();
    if (!area || area->Node().ContainsScreenPoint(in.wheelPosition()))
      MoveBy(0, wheel.y * WheelStep);
  }
  // Arrows step from the snapped point, so one press is one grid step whatever the drag
  // left between grid points.
  float step = Step();
  glm::vec3 to = mCursorPos;
  if (in.GetKeyDown("left")) to.x -= step;
  if (in.GetKeyDown("right")) to.x += step;
  if (in.GetKeyDown("up")) to.z += step;
  if (in.GetKeyDown("down")) to.z -= step;
  if (to == mCursorPos) return;
  to.x = std::clamp(to.x, mMinX, mMaxX);
  to.z = std::max(to.z, 0.0f);
  mRealPos = to;
  MoveBy(0, 0);
}

void EdCursor::Update() {
  ReadDesktopInput();
  float t = std::min(FollowRate * G::deltaTime(), 1.0f);
  eng::Transform& tr = transform();
  tr.SetPosition(tr.position() + (mCursorPos - tr.position()) * t);
}
