#pragma once
// The ball stack on screen: one icon per group on the stack, in its colour, the newest on
// top, and beside it the colour of the ball the next throw takes. Only the newest icons
// show: a long ride stacks hundreds of groups, which the column could neither hold nor draw
// cheaply; the older ones wait hidden and come back as the newer ones are thrown.
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/object/object.h"
#include "engine/ui/image.h"
#include "src/gameplay/g_model.h"

class StageGroupInfo;

class Wdg_BallStack : public GModel {
public:
  static constexpr float PopUpTime = 0.5f;
  static constexpr float PopUpScale = 2.0f;
  static constexpr float NextPopUpTime = 0.25f;
  static constexpr int MaxShown = 12;

  // One entry per colour number 0..3: the icon template cloned under the widget, and the
  // sprite its image shows (the next ball's icon shows it too).
  struct BallIcon {
    std::string templateName;
    eng::SpritePtr sprite;
  };
  std::vector<BallIcon> ball;
  // Scale over the progress of a pop-up, 0 to 1.
  eng::AnimationCurve cvPopUp;
  // Not a child of the widget: the widget's children are the stack's icons.
  eng::Ref<eng::ui::Image> currBallShot;

  void Start() override;

private:
  void AddGroup(StageGroupInfo& g);
  void DelGroup(StageGroupInfo& g);
  void RefreshNext();
  const BallIcon* Icon(int colorNum) const;
};
