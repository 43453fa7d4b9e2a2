#pragma once
// The window of a won round: the stars it earned, the coin award counting up, and the next
// button to the menu (after a test round from the editor too).
#include <vector>

#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/gameplay/g_model.h"
#include "src/ui/i_window.h"

class Win_Victory : public GModel, public IWindow {
public:
  static constexpr float CountUpTime = 0.8f;

  eng::Ref<eng::ui::Button> nextBtn;
  // The coins the round awarded; counts up from 0 when the window opens.
  eng::Ref<eng::ui::Text> coinAward;
  // The three stars, left to right; those the round did not earn show the empty sprite.
  std::vector<eng::Ref<eng::ui::Image>> stars;
  eng::SpritePtr emptyStar;

  void Start() override;
  void DestroyWindow() override;
};
