#pragma once
// The round's pause: while G::isPause is set (focus lost, Escape) the dimmed overlay shows,
// and its resume button clears the flag. It is no window of the window manager, so it never
// closes or replaces the window shown; it lies above it and takes the taps meant for it.
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/button.h"

class PauseOverlay : public eng::Component {
public:
  // Shown and hidden with the flag; its intro plays each time it shows.
  eng::Ref<eng::SceneObject> overlay;
  eng::Ref<eng::ui::Button> resume;

  void Start() override;
  void Update() override;
};
