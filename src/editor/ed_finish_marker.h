#pragma once
// The finish line of the level being edited: it stands where the round's finish gate will,
// a little past the farthest item, and moves as items are placed and taken away.
#include "engine/object/component.h"
#include "engine/object/object.h"

class EdCore;

class EdFinishMarker : public eng::Component {
public:
  eng::Ref<EdCore> core;

  void LateUpdate() override;
};
