#pragma once
// The round's message line: the stage's hints from the trip, the fight's calls ("finish_him",
// "defeat", the tutorial's "tap_faster") in the message panel of the upper screen. One
// message at a time; a new one replaces the shown one, replays the panel's intro and runs
// its own timer.
#include <string>

#include "engine/anim/tween.h"
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/text.h"
#include "src/gameplay/g_model.h"

class GameHUD : public GModel {
public:
  static constexpr float MsgTime = 3.0f;
  // The tutorial's call to tap comes this long after the finish line.
  static constexpr float TapFasterDelay = 0.5f;

  // The panel carries the intro animation; the text lies inside it.
  eng::Ref<eng::SceneObject> textPanel;
  eng::Ref<eng::ui::Text> textMsg;

  // Shows msg for ttl seconds.
  void DisplayMsg(const std::string& msg, float ttl);
  void Hide();
  // Moves a widget under the HUD, keeping its local layout.
  void Append(eng::SceneObject& node);

  bool IsShown() const { return textPanel && textPanel->activeSelf(); }

  void Start() override;

private:
  // The timer that hides the shown message; none while hidden.
  eng::Sequence msgSeq;
};
