/*
 * Keeps a signed speed that panel events change and that goes into each item placed. Every change
 * is sent back to the panel through SetSpeed, so the panel shows the kit's value and not a count
 * of its own. Action writes the cursor's x and z and the speed as the item's data.
 */
#include "src/editor/ed_tk_hmove.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src/editor/ed_tk_data.h"
#include "src/stage/stage.h"

namespace {

using Step = eng::Multicast<int>::Handler;
using Press = eng::Multicast<>::Handler;

constexpr float MinSpeed = 1, MaxSpeed = 3;

float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

EdTkHMove::EdTkHMove(std::string itemID, IHMoveHUD* hud, Stage* stage)
    : itemID_(std::move(itemID)), hud_(hud), stage_(stage) {
  if (auto* h = hud_.Get()) {
    h->OnChangeSpeed() += Step::Bind<&EdTkHMove::MControl_OnChangeSpeed>(*this);
    h->OnChangeDir() += Step::Bind<&EdTkHMove::MControl_OnChangeDir>(*this);
    h->OnCreate() += Press::Bind<&EdTkHMove::Action>(*this);
  }
}

EdTkHMove::~EdTkHMove() {
  // A panel that outlives the kit would otherwise call into a destroyed object. Each handler added
  // in the constructor needs its match here; a panel already gone is skipped.
  if (auto* h = hud_.Get()) {
    h->OnChangeSpeed() -= Step::Bind<&EdTkHMove::MControl_OnChangeSpeed>(*this);
    h->OnChangeDir() -= Step::Bind<&EdTkHMove::MControl_OnChangeDir>(*this);
    h->OnCreate() -= Press::Bind<&EdTkHMove::Action>(*this);
  }
}

eng::SceneObject* EdTkHMove::GetVControl() {
  auto* h = hud_.Get();
  return h ? &h->GetGameObject() : nullptr;
}

void EdTkHMove::DestroyIt() {
  if (auto* h = hud_.Get()) h->DestroyIt();
}

void EdTkHMove::MControl_OnChangeSpeed(int v) {
  // The size is clamped apart from the sign: -1 stepped by 1 becomes -2, and -3 stays -3, so a
  // step never reaches 0 or turns the post round.
  float size = std::clamp(std::fabs(exportSpeed_) + static_cast<float>(v), MinSpeed, MaxSpeed);
  exportSpeed_ = SignOf(exportSpeed_) * size;
  if (auto* h = hud_.Get()) h->SetSpeed(static_cast<int>(exportSpeed_));
}

void EdTkHMove::MControl_OnChangeDir(int v) {
  exportSpeed_ = SignOf(static_cast<float>(v)) * std::fabs(exportSpeed_);
  if (auto* h = hud_.Get()) h->SetSpeed(static_cast<int>(exportSpeed_));
}

void EdTkHMove::Action() {
  if (!hud_ || !stage_ || stage_->IsPlaceBusy(cursorPos_)) return;
  stage_->AddItem(itemID_, EdTkData::Array({cursorPos_.x, cursorPos_.z, exportSpeed_}));
}
