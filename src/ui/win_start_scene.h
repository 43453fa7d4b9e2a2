#pragma once
// The main menu (MAIN_MENU): the version line, the server's greeting (once a process), the
// current stage, and the ways out of the menu: play, the stage grid, the editor, the store
// page, log out, the settings and a rewarded video. Enter plays, as the play button does.
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/ui/i_window.h"

class Win_StartScene : public eng::Component, public IWindow {
public:
  eng::Ref<eng::ui::Button> levelSelect;
  eng::Ref<eng::ui::Button> editorSelect;
  eng::Ref<eng::ui::Button> rateUs;
  eng::Ref<eng::ui::Text> guid_ver_info;
  eng::Ref<eng::ui::Text> helloMSG;
  eng::Ref<eng::ui::Text> currLevel;
  eng::Ref<eng::ui::Button> tap2Play;
  eng::Ref<eng::ui::Button> __logout;
  eng::Ref<eng::ui::Button> __login;
  eng::Ref<eng::ui::Button> btnPropsMenu;
  eng::Ref<eng::ui::Button> rewardVideoButton;

  // The greeting was shown in this process.
  static inline bool viewHelloMsg = false;

  // "v: 550[12] ID: 0".
  static std::string VersionLine();

  void Awake() override;
  void Start() override;
  void Update() override;
  void DestroyWindow() override;
};
