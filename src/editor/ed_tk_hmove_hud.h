#pragma once
// The sliding post kit's panel: its buttons become events when it starts, and it shows the
// direction ("left", "right") and the speed ("low", "mid", "hight") the kit sets.
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/editor/i_hmove_hud.h"

class EdTkHMoveHUD : public eng::Component, public IHMoveHUD {
public:
  eng::Ref<eng::ui::Button> btDirLeft, btDirRight, btSpeedInc, btSpeedDec, btCreate;
  eng::Ref<eng::ui::Text> textDir, textSpeed;

  void Start() override;

  eng::Multicast<>& OnCreate() override { return onCreate_; }
  eng::Multicast<int>& OnChangeDir() override { return onChangeDir_; }
  eng::Multicast<int>& OnChangeSpeed() override { return onChangeSpeed_; }
  void SetSpeed(int speed) override;
  eng::SceneObject& GetGameObject() override { return sceneObject(); }
  void DestroyIt() override;

private:
  eng::Multicast<> onCreate_;
  eng::Multicast<int> onChangeDir_, onChangeSpeed_;
};
