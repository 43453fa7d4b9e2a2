#pragma once
// The walking ball kit's panel: its buttons become events when it starts, and it shows the
// speed the kit sets ("low", "mid", "hi").
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/editor/i_walk_ball_hud.h"

class EdTkWalkBallHUD : public eng::Component, public IWalkBallHUD {
public:
  eng::Ref<eng::ui::Button> btSpeedDec, btSpeedInc, btAPoint, btBPoint, btCreate;
  eng::Ref<eng::ui::Text> speedText;

  void Start() override;

  eng::Multicast<>& OnCreate() override { return onCreate_; }
  eng::Multicast<>& OnPlaceAPoint() override { return onPlaceAPoint_; }
  eng::Multicast<>& OnPlaceBPoint() override { return onPlaceBPoint_; }
  eng::Multicast<>& OnSpeedDec() override { return onSpeedDec_; }
  eng::Multicast<>& OnSpeedInc() override { return onSpeedInc_; }
  void SetSpeed(int speed) override;
  eng::SceneObject& GetGameObject() override { return sceneObject(); }
  void DestroyIt() override;

private:
  eng::Multicast<> onCreate_, onPlaceAPoint_, onPlaceBPoint_, onSpeedDec_, onSpeedInc_;
};
