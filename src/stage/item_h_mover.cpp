#include "src/stage/item_h_mover.h"

#include <charconv>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/json/float_chars.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/random/random.h"
#include "engine/render/text_mesh.h"
#include "src/core/g.h"
#include "src/stage/item_handler.h"

namespace {

// The longest period in frames a long long counts with room to spare.
constexpr double MaxPeriodTicks = 1e18;

}  // namespace

void ItemHMover::Start() {
  if (stolb)
    stolb->transform().localRotation =
        glm::angleAxis(glm::radians(eng::Random::Range(0.0f, 360.0f)), glm::vec3(0, 1, 0));
}

std::string ItemHMover::FloorLabelText(float dir) {
  char buf[32];
  auto end = eng::ToChars(buf, buf + sizeof buf, std::fabs(dir * 0.5f)).ptr;
  std::string label(1, dir > 0 ? 'R' : 'L');
  label.append(buf, end);
  return label;
}

void ItemHMover::Init(const eng::Json& param) {
  float z = DataAt(param, 1);
  mStartPivotPos = {DataAt(param, 0), 0.0f, z};
  mCurPoint = mStartPivotPos.x;
  mDir = DataAt(param, 2) * SpeedUnit;

  if (!G::isRoundStarted && !prefabDescFloor.empty() && !mDescFloor) {
    if (eng::SceneObject* label = eng::Templates::Instantiate(prefabDescFloor, scene())) {
      label->transform().SetPosition(mStartPivotPos + glm::vec3(0.0f, 0.1f, 0.0f));
      if (auto* text = label->GetComponentInChildren<eng::TextMesh>(true))
        text->text = FloorLabelText(mDir);
      mDescFloor = label;
    }
  }

  // A speed of 0 (a broken level) stands still instead of dividing by zero; one so small
  // that its period in frames is no count at all (1e-30: 2e32 frames, or infinite) keeps
  // no phase instead of overflowing the count.
  float dt = GSV::DTIME();
  mPeriodSec = mDir != 0 ? (mMaxX - mMinX) * 2.0f / std::fabs(mDir) : 0.0f;
  double ticks = mDir != 0 && dt > 0 ? std::floor(double(mPeriodSec) / dt) : 0.0;
  mPeriodTick = ticks < MaxPeriodTicks ? static_cast<long long>(ticks) : 0;
  // The phase follows the global frame count, so a mover made again when its section
  // comes back is where it would have been.
  if (mPeriodTick > 0)
    for (long long i = G::tick() % mPeriodTick; i > 0; --i) SolveDstPoint(dt);

  yOffset = HeightAt(z);
  transform().SetPosition({mCurPoint, yOffset, z});
}

ItemHMover::Slide ItemHMover::SlideAfter(Slide now, float minX, float maxX, float dt) {
  Slide next{now.x + now.dir * dt, now.dir};
  if (next.dir < 0 && next.x < minX) {
    next.dir = -next.dir;
    next.x = minX;
  } else if (next.dir >= 0 && next.x > maxX) {
    next.dir = -next.dir;
    next.x = maxX;
  }
  return next;
}

void ItemHMover::SolveDstPoint(float dt) {
  Slide next = SlideAfter(slide(), mMinX, mMaxX, dt);
  mCurPoint = next.x;
  mDir = next.dir;
}

void ItemHMover::XUpdate(float dt, const UpdateData&) {
  if (stolb)
    stolb->transform().localRotation =
        glm::angleAxis(glm::radians(std::fabs(mDir) * 90.0f * dt), glm::vec3(0, 1, 0)) *
        stolb->transform().localRotation;
  // The scaled frame time, as the phase in Init counts it.
  SolveDstPoint(GSV::DTIME());
  transform().SetPosition({mCurPoint, yOffset, mStartPivotPos.z});
}

void ItemHMover::OnTriggerEnter(eng::Collider& other) {
  if (other.CompareTag(PlayerTag)) ReportContact();
}

void ItemHMover::OnDestroy() {
  if (eng::SceneObject* label = mDescFloor.Get()) label->scene().Destroy(*label);
}
