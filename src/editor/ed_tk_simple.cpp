/*
 * Adds an item each time the cursor is set or the panel's state event fires, both by way of
 * Action. Switching drawing on can therefore fill the current place without a cursor move.
 */
#include "src/editor/ed_tk_simple.h"

#include <utility>

#include "src/editor/ed_tk_data.h"
#include "src/stage/stage.h"

namespace {
using Handler = eng::Multicast<>::Handler;
}

EdTkSimple::EdTkSimple(std::string itemID, ITkSimpleHUD* vcontrol, Stage* stage)
    : itemID_(std::move(itemID)), vcontrol_(vcontrol), stage_(stage) {
  if (auto* hud = vcontrol_.Get())
    hud->OnChangeState() += Handler::Bind<&EdTkSimple::Action>(*this);
}

EdTkSimple::~EdTkSimple() {
  // Unhooked so that a panel outliving the kit does not call into a destroyed object.
  if (auto* hud = vcontrol_.Get())
    hud->OnChangeState() -= Handler::Bind<&EdTkSimple::Action>(*this);
}

eng::SceneObject* EdTkSimple::GetVControl() {
  auto* hud = vcontrol_.Get();
  return hud ? &hud->GetGameObject() : nullptr;
}

void EdTkSimple::SetCursorPos(const glm::vec3& pos) {
  cursorPos_ = pos;
  // Action reads cursorPos_, so the new position must be stored first.
  Action();
}

void EdTkSimple::DestroyIt() {
  if (auto* hud = vcontrol_.Get()) hud->DestroyIt();
}

void EdTkSimple::Action() {
  auto* hud = vcontrol_.Get();
  if (!hud || !stage_ || !hud->isDrawMode() || stage_->IsPlaceBusy(cursorPos_)) return;
  stage_->AddItem(itemID_, EdTkData::Array({cursorPos_.x, cursorPos_.z}));
}
