#pragma once
// The simple kit's panel: one draw switch. While it is on, the kit places its item at every
// cursor stop.
#include "engine/event/multicast.h"

namespace eng {
class SceneObject;
}

class ITkSimpleHUD {
public:
  virtual ~ITkSimpleHUD() = default;
  virtual bool isDrawMode() const = 0;
  // Raised after every change of the draw switch.
  virtual eng::Multicast<>& OnChangeState() = 0;
  virtual eng::SceneObject& GetGameObject() = 0;
  virtual void DestroyIt() = 0;
};
