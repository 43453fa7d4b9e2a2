#pragma once
// The settings menu (PROPS_MENU): the control scheme's icon, sound and vibration, each
// switched and saved at once, and the ways to the stage grid and the editor (this way in
// is not counted as an editor entry). Escape goes back to the main menu, as the close
// button does.
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "src/ui/i_window.h"

class Win_PropsMenu : public eng::Component, public IWindow {
public:
  eng::Ref<eng::ui::Button> btnControlSwitch;
  eng::Ref<eng::ui::Button> btnCloseProps;
  eng::Ref<eng::ui::Button> btnSoundSwitch;
  eng::Ref<eng::ui::Button> btnVibroSwitch;
  eng::Ref<eng::ui::Button> btnStageSelectorWin;
  eng::Ref<eng::ui::Button> btnRunEditor;
  eng::Ref<eng::SceneObject> oneTapControl;
  eng::Ref<eng::SceneObject> sideTapControl;
  eng::Ref<eng::SceneObject> lockSound;
  eng::Ref<eng::SceneObject> lockVibro;

  void Start() override;
  void Update() override;
  void DestroyWindow() override;

private:
  void RefreshControl();
  void RefreshSound();
  void RefreshVibro();
};
