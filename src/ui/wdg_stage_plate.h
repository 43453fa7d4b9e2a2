#pragma once
// A plate of the stage grid: the stage's number, up to three stars, the best coins and the
// runs, and a frame shown while it is picked. Its object's button is what a tap reaches.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/ui/text.h"
#include "src/ui/i_stage_plate.h"

class Wdg_StagePlate : public eng::Component, public IStagePlate {
public:
  static constexpr eng::Color Grey{0.5f, 0.5f, 0.5f, 1};

  eng::Ref<eng::SceneObject> selectBorder;
  std::vector<eng::Ref<eng::SceneObject>> starList;
  eng::Ref<eng::ui::Text> coinText;
  eng::Ref<eng::ui::Text> runCountText;
  eng::Ref<eng::ui::Text> mapNumber;

  void Start() override { UnselectIt(); }

  void SetNumber(int num) override;
  void SetEnable(bool isEnable) override;
  // Star i shows when i < min(count, 3): more than three show three, none below one.
  void SetStarScore(int count) override;
  void SetCoinScore(int count) override;
  void SetRunCount(int count) override;
  void SetListener(std::function<void()> onClick) override;
  void SelectIt() override;
  void UnselectIt() override;
};
