#pragma once
// The window of a won round: the coin award counts up, and the next button goes to the menu
// (after a test round from the editor too).
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/gameplay/g_model.h"
#include "src/ui/i_window.h"

class Win_Victory : public GModel, public IWindow {
public:
  static constexpr float CountUpTime = 0.8f;

  eng::Ref<eng::ui::Button> nextBtn;
  // The coins the round awarded; counts up from 0 when the window opens.
  eng::Ref<eng::ui::Text> coinAward;

  void Start() override;
  void DestroyWindow() override;
};
