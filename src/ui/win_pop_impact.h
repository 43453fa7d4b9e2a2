#pragma once
// The impact window: a tap around it lets the round run on (the window stays), repeat
// reloads the round, main menu goes to the menu. Continue, its counter and the video icon
// are laid out without behaviour.
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/ui/i_window.h"

class Win_PopImpact : public eng::Component, public IWindow {
public:
  eng::Ref<eng::ui::Button> btnOutArea;
  eng::Ref<eng::ui::Button> btnContinue;
  eng::Ref<eng::ui::Button> btnRepeat;
  eng::Ref<eng::ui::Button> btnMainMenu;
  eng::Ref<eng::ui::Text> contCounter;
  eng::Ref<eng::SceneObject> imgRewardVideoIco;

  void Start() override;
  void DestroyWindow() override;
};
