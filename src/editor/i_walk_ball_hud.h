#pragma once
// The walking ball kit's panel: speed down and up, place post A, place post B, create, and
// the speed shown.
#include "engine/event/multicast.h"

namespace eng {
class SceneObject;
}

class IWalkBallHUD {
public:
  virtual ~IWalkBallHUD() = default;
  virtual eng::Multicast<>& OnCreate() = 0;
  virtual eng::Multicast<>& OnPlaceAPoint() = 0;
  virtual eng::Multicast<>& OnPlaceBPoint() = 0;
  virtual eng::Multicast<>& OnSpeedDec() = 0;
  virtual eng::Multicast<>& OnSpeedInc() = 0;
  // 1 to 3; any other value leaves the shown speed as it is.
  virtual void SetSpeed(int speed) = 0;
  virtual eng::SceneObject& GetGameObject() = 0;
  virtual void DestroyIt() = 0;
};
