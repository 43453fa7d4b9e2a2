#pragma once
// Debris scatter: one push forward, slightly up and to a random side when it starts.
#include "engine/object/component.h"

class forcePush : public eng::Component {
public:
  void Start() override;
};

// A post's radius; no behaviour.
class CStolb : public eng::Component {
public:
  float radius = 0.5f;
};
