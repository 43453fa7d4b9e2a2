#pragma once
// The round's pause: while G::isPause is set (focus lost, Escape) the dimmed overlay shows,
// and its resume button clears the flag. It is no window of the window manager: it never
// closes or replaces a window, and it stays hidden while one is shown, since the window
// already holds the round (the impact window's own surround clears the flag).
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/button.h"

class WinFactory;

class PauseOverlay : public eng::Component {
public:
  // Shown and hidden with the flag; its intro plays each time it shows.
  eng::Ref<eng::SceneObject> overlay;
  eng::Ref<eng::ui::Button> resume;
  // The windows it gives way to.
  eng::Ref<WinFactory> windows;

  void Start() override;
  void Update() override;
};
