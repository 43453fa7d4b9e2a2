/*
 * Collects two points from the cursor and adds an item spanning them. A place event copies the
 * cursor into points_ and moves the matching end of the preview; the create event asks points_ for
 * its span and passes the four numbers to the stage. The destructor only unhooks the panel's
 * events, while DestroyIt removes the panel and the preview.
 */
#include "src/editor/ed_tk_lazer.h"

#include <utility>

#include "src/editor/ed_tk_data.h"
#include "src/stage/stage.h"

namespace {
using Press = eng::Multicast<>::Handler;
using Step = eng::Multicast<int>::Handler;
}  // namespace

EdTkLazer::EdTkLazer(std::string itemID, ILazerHUD* hud, Stage* stage, ILazer* viz)
    : itemID_(std::move(itemID)), hud_(hud), stage_(stage), viz_(viz) {
  // Puts the preview's ends on the default points, so that it agrees with points_ before anything
  // is placed.
  Reset();
  if (auto* h = hud_.Get()) {
    h->OnPlaceAPoint() += Press::Bind<&EdTkLazer::MControl_OnPlaceAPoint>(*this);
    h->OnPlaceBPoint() += Press::Bind<&EdTkLazer::MControl_OnPlaceBPoint>(*this);
    h->OnChangeOnTime() += Step::Bind<&EdTkLazer::MControl_OnChangeOnTime>(*this);
    h->OnChangeOffTime() += Step::Bind<&EdTkLazer::MControl_OnChangeOffTime>(*this);
    h->OnCreate() += Press::Bind<&EdTkLazer::MControl_OnCreate>(*this);
  }
}

EdTkLazer::~EdTkLazer() {
  if (auto* h = hud_.Get()) {
    h->OnPlaceAPoint() -= Press::Bind<&EdTkLazer::MControl_OnPlaceAPoint>(*this);
    h->OnPlaceBPoint() -= Press::Bind<&EdTkLazer::MControl_OnPlaceBPoint>(*this);
    h->OnChangeOnTime() -= Step::Bind<&EdTkLazer::MControl_OnChangeOnTime>(*this);
    h->OnChangeOffTime() -= Step::Bind<&EdTkLazer::MControl_OnChangeOffTime>(*this);
    h->OnCreate() -= Press::Bind<&EdTkLazer::MControl_OnCreate>(*this);
  }
}

void EdTkLazer::Reset() {
  points_ = {};
  if (auto* v = viz_.Get()) {
    v->SetAPos(points_.pointA);
    v->SetBPos(points_.pointB);
  }
}

eng::SceneObject* EdTkLazer::GetVControl() {
  auto* h = hud_.Get();
  return h ? &h->GetGameObject() : nullptr;
}

void EdTkLazer::DestroyIt() {
  if (auto* h = hud_.Get()) h->DestroyIt();
  // The preview is an object apart from the panel, so destroying the panel would leave it in the
  // scene.
  if (auto* v = viz_.Get()) v->Destroy();
}

void EdTkLazer::MControl_OnPlaceAPoint() {
  // The point is kept even when the preview is gone, so creating still works without one.
  points_.pointA = cursorPos_;
  if (auto* v = viz_.Get()) v->SetAPos(cursorPos_);
}

void EdTkLazer::MControl_OnPlaceBPoint() {
  points_.pointB = cursorPos_;
  if (auto* v = viz_.Get()) v->SetBPos(cursorPos_);
}

void EdTkLazer::MControl_OnCreate() {
  auto span = points_.Span();
  // Without a span there is nothing to write, and the press is ignored.
  if (!span || !stage_) return;
  const auto& s = *span;
  stage_->AddItem(itemID_, EdTkData::Array({s[0], s[1], s[2], s[3]}));
}
