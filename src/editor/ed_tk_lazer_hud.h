#pragma once
// The laser kit's panel: its buttons become events when it starts. The on and off times are
// neither raised nor shown.
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "src/editor/i_lazer_hud.h"

class EdTkLazerHUD : public eng::Component, public ILazerHUD {
public:
  eng::Ref<eng::ui::Button> btAPoint, btBPoint, btCreate;

  void Start() override;

  eng::Multicast<>& OnCreate() override { return onCreate_; }
  eng::Multicast<>& OnPlaceAPoint() override { return onPlaceAPoint_; }
  eng::Multicast<>& OnPlaceBPoint() override { return onPlaceBPoint_; }
  eng::Multicast<int>& OnChangeOnTime() override { return onChangeOnTime_; }
  eng::Multicast<int>& OnChangeOffTime() override { return onChangeOffTime_; }
  void SetOnTime(int) override {}
  void SetOffTime(int) override {}
  eng::SceneObject& GetGameObject() override { return sceneObject(); }
  void DestroyIt() override;

private:
  eng::Multicast<> onCreate_, onPlaceAPoint_, onPlaceBPoint_;
  eng::Multicast<int> onChangeOnTime_, onChangeOffTime_;
};
