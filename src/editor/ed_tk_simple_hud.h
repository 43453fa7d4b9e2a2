#pragma once
// The simple kit's panel: the draw switch's state, told to the kit on every change.
#include "engine/object/component.h"
#include "src/editor/i_tk_simple_hud.h"

class EdTkSimpleHUD : public eng::Component, public ITkSimpleHUD {
public:
  // Bound to the panel's draw toggle.
  void CMD_AppendItem(bool active);

  bool isDrawMode() const override { return isDrawMode_; }
  eng::Multicast<>& OnChangeState() override { return onChangeState_; }
  eng::SceneObject& GetGameObject() override { return sceneObject(); }
  void DestroyIt() override;

private:
  bool isDrawMode_ = false;
  eng::Multicast<> onChangeState_;
};
