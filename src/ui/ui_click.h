#pragma once
// The click of a window button. It plays the sound table's common click through a source
// of its own that outlives the scene: a button that loads another scene would otherwise
// cut the click at once, since the switch comes at the end of the tap's frame. The source's
// object goes once the click is over.
#include "engine/object/component.h"

class UiClick : public eng::Component {
public:
  // Plays the click when the scene's table has it; silent otherwise.
  static void Play();

  void Update() override;
};
