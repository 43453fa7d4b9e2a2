/*
 * Keeps a column of child icons in step with the balls manager's groups: AddGroup() clones an icon
 * and may hide an old one, DelGroup() destroys one and may bring a hidden one back. Child order
 * serves as age order, so both walk the children from the back. RefreshNext() updates the separate
 * next-ball icon.
 */
#include "src/ui/wdg_ball_stack.h"

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/core/event/game_event_system.h"
#include "src/core/m_task.h"
#include "src/gameplay/balls_manager.h"
#include "src/stage/stage_group_info.h"

namespace {

// Scales an object by a curve over a progress task it owns.
void PopUp(eng::SceneObject& o, const eng::AnimationCurve& curve, float time, float factor) {
  eng::Ref<eng::SceneObject> target(o);
  MTask::Run(
      &o, 0, time,
      [target, curve, factor](float t) {
        if (target) target->transform().localScale = glm::vec3(curve.Evaluate(t) * factor);
      },
      nullptr);
}

}  // namespace

void Wdg_BallStack::Start() {
  if (currBallShot) currBallShot->sceneObject().SetActive(false);
  if (BallsManager* balls = ballsManager()) {
    // These two callbacks are registered without an owner, so they hold a Ref and do nothing once
    // the widget is gone. The events further down take the widget as their owner instead.
    eng::Ref<Wdg_BallStack> self(this);
    balls->AddOnAddGroup([self](StageGroupInfo& g) {
      if (self) self->AddGroup(g);
    });
    balls->AddOnDelGroup([self](StageGroupInfo& g) {
      if (self) self->DelGroup(g);
    });
  }
  Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) { RefreshNext(); });
  Eve().OnPlayerShot.AddListener(this, [this](PlayerShot) { RefreshNext(); });
  Eve().OnGameOver.AddListener(this, [this](bool) { sceneObject().SetActive(false); });
}

const Wdg_BallStack::BallIcon* Wdg_BallStack::Icon(int colorNum) const {
  if (colorNum < 0 || size_t(colorNum) >= ball.size()) return nullptr;
  return &ball[size_t(colorNum)];
}

void Wdg_BallStack::AddGroup(StageGroupInfo& g) {
  // The four icons repeat: group 6 takes ball[2].
  const BallIcon* icon = Icon(g.GroupNum % 4);
  if (!icon) return;
  eng::SceneObject* o = eng::Templates::Instantiate(icon->templateName, scene(), &sceneObject());
  if (!o) return;
  o->SetActive(true);
  PopUp(*o, cvPopUp, PopUpTime, PopUpScale);
  // The oldest icon still shown makes way once the column holds MaxShown.
  int shown = 0;
  const auto& children = transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    eng::SceneObject& c = (*it)->sceneObject();
    if (c.destroyPending() || !c.activeSelf()) continue;
    // One clone was added, so at most one icon is too many: with 12 shown before, the thirteenth
    // from the back is hidden and the walk stops.
    if (++shown > MaxShown) {
      c.SetActive(false);
      break;
    }
  }
}

void Wdg_BallStack::DelGroup(StageGroupInfo&) {
  // The newest icon still on screen: one already on its way out is not counted again.
  const auto& children = transform().children();
  auto it = children.rbegin();
  for (; it != children.rend(); ++it)
    if (eng::SceneObject& c = (*it)->sceneObject(); !c.destroyPending()) {
      scene().Destroy(c);
      // Steps past the destroyed icon, because the second walk continues from here towards the
      // older ones.
      ++it;
      break;
    }
  // The newest hidden icon comes back into the column.
  for (; it != children.rend(); ++it)
    if (eng::SceneObject& c = (*it)->sceneObject(); !c.destroyPending() && !c.activeSelf()) {
      c.SetActive(true);
      break;
    }
  RefreshNext();
}

void Wdg_BallStack::RefreshNext() {
  if (!currBallShot) return;
  BallsManager* balls = ballsManager();
  // Without a manager the colour is -1, which Icon() turns into nullptr like any other number
  // outside the list, and the next-ball icon hides.
  const BallIcon* icon = Icon(balls ? balls->PeekTopBallColor() : -1);
  eng::SceneObject& shot = currBallShot->sceneObject();
  if (!icon) {
    shot.SetActive(false);
    return;
  }
  shot.SetActive(true);
  currBallShot->sprite = icon->sprite;
  PopUp(shot, cvPopUp, NextPopUpTime, 1.0f);
}
