#pragma once
// The cursor's colours: its frame and fill turn red while delete mode is on, so the designer
// sees what a move will do before making it.
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/ui/toggle.h"

class EdCursorLook : public eng::Component {
public:
  eng::Ref<eng::ui::Toggle> deleteToggle;
  eng::MaterialPtr frame, fill;
  eng::Color drawColor{1.0f, 0.86f, 0.25f, 1};
  eng::Color deleteColor{1.0f, 0.25f, 0.25f, 1};
  float fillAlpha = 0.28f;

  bool deleteLook() const { return deleteLook_; }
  void Update() override;

private:
  void Apply();
  bool deleteLook_ = false;
  bool applied_ = false;
};
