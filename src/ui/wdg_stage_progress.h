#pragma once
// The ride's progress bar with the stage number: the fill follows the robot towards the
// finish line, and the bar leaves the screen shortly after the line is crossed.
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/text.h"
#include "src/gameplay/g_model.h"

class Wdg_StageProgress : public GModel {
public:
  static constexpr float HideDelay = 0.3f;

  eng::Ref<eng::SceneObject> fill;  // scaled along x from its left edge
  eng::Ref<eng::ui::Text> stageNum;

  void Start() override;
  void Update() override;
};
