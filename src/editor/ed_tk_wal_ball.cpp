/*
 * Gathers the presses of the panel into one walking ball item. A place press copies the last
 * cursor position into a post and moves the preview with it, a speed press steps the speed, and
 * create joins both into the numbers given to the stage. Panel and preview are tested for null at
 * each use, so the kit works without either.
 */
#include "src/editor/ed_tk_wal_ball.h"

#include <algorithm>
#include <utility>

#include "src/editor/ed_tk_data.h"
#include "src/stage/stage.h"

namespace {
using Press = eng::Multicast<>::Handler;
constexpr int MinSpeed = 1, MaxSpeed = 3;
}  // namespace

EdTkWalBall::EdTkWalBall(std::string itemID, IWalkBallHUD* hud, Stage* stage, IWalkBall* viz)
    : itemID_(std::move(itemID)), hud_(hud), stage_(stage), viz_(viz) {
  // Both posts start at z -10, so create does nothing until each has been placed.
  Reset();
  if (auto* h = hud_.Get()) {
    h->OnPlaceAPoint() += Press::Bind<&EdTkWalBall::MControl_OnPlaceAPoint>(*this);
    h->OnPlaceBPoint() += Press::Bind<&EdTkWalBall::MControl_OnPlaceBPoint>(*this);
    h->OnSpeedDec() += Press::Bind<&EdTkWalBall::Vcontrol_OnSpeedDec>(*this);
    h->OnSpeedInc() += Press::Bind<&EdTkWalBall::Vcontrol_OnSpeedInc>(*this);
    h->OnCreate() += Press::Bind<&EdTkWalBall::MControl_OnCreate>(*this);
  }
}

EdTkWalBall::~EdTkWalBall() {
  // The handlers are bound to this object, so they must come off a panel that is still there, or a
  // later press would call a destroyed kit.
  if (auto* h = hud_.Get()) {
    h->OnPlaceAPoint() -= Press::Bind<&EdTkWalBall::MControl_OnPlaceAPoint>(*this);
    h->OnPlaceBPoint() -= Press::Bind<&EdTkWalBall::MControl_OnPlaceBPoint>(*this);
    h->OnSpeedDec() -= Press::Bind<&EdTkWalBall::Vcontrol_OnSpeedDec>(*this);
    h->OnSpeedInc() -= Press::Bind<&EdTkWalBall::Vcontrol_OnSpeedInc>(*this);
    h->OnCreate() -= Press::Bind<&EdTkWalBall::MControl_OnCreate>(*this);
  }
}

void EdTkWalBall::Reset() {
  points_ = {};
  if (auto* v = viz_.Get()) {
    v->SetAPos(points_.pointA);
    v->SetBPos(points_.pointB);
  }
}

eng::SceneObject* EdTkWalBall::GetVControl() {
  auto* h = hud_.Get();
  return h ? &h->GetGameObject() : nullptr;
}

void EdTkWalBall::DestroyIt() {
  if (auto* h = hud_.Get()) h->DestroyIt();
  if (auto* v = viz_.Get()) v->DestroyIt();
}

void EdTkWalBall::MControl_OnPlaceAPoint() {
  points_.pointA = cursorPos_;
  if (auto* v = viz_.Get()) v->SetAPos(cursorPos_);
}

void EdTkWalBall::MControl_OnPlaceBPoint() {
  points_.pointB = cursorPos_;
  if (auto* v = viz_.Get()) v->SetBPos(cursorPos_);
}

void EdTkWalBall::StepSpeed(int by) {
  // The clamp makes a step past either end a no-op: at 3, a press up gives 4 and comes back as 3.
  ballSpeed_ = std::clamp(ballSpeed_ + by, MinSpeed, MaxSpeed);
  if (auto* h = hud_.Get()) h->SetSpeed(ballSpeed_);
}

void EdTkWalBall::Vcontrol_OnSpeedDec() { StepSpeed(-1); }
void EdTkWalBall::Vcontrol_OnSpeedInc() { StepSpeed(1); }

void EdTkWalBall::MControl_OnCreate() {
  auto span = points_.Span();
  if (!span || !stage_) return;
  const auto& s = *span;
  // Post A at x 1, z 8 and post B at x -2, z 5 with speed 2 give [-2, 5, 3, 3, 2]: B is nearer the
  // start, so A follows as an offset from it.
  stage_->AddItem(itemID_,
                  EdTkData::Array({s[0], s[1], s[2], s[3], static_cast<float>(ballSpeed_)}));
}
