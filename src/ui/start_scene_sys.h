#pragma once
// The menu scene's system: a round started from here counts as a player's round, and an
// application version the server no longer accepts stops at the download button instead of
// the main menu. It also starts the menu's music.
#include "engine/object/object.h"
#include "engine/ui/button.h"

class StartSceneSys : public eng::Component {
public:
  // Hidden with the scene; shown with gate (its panel) when the version is too old.
  eng::Ref<eng::ui::Button> downloadApp;
  eng::Ref<eng::SceneObject> gate;

  void Awake() override;
  void Start() override;
};
