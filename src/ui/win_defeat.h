#pragma once
// The window of a lost round: restart goes back to the editor after a test round, else to
// the menu; the next button has no action.
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "src/ui/i_window.h"

class Win_Defeat : public eng::Component, public IWindow {
public:
  eng::Ref<eng::ui::Button> restart;
  eng::Ref<eng::ui::Button> next;

  void Start() override;
  void DestroyWindow() override;
};
