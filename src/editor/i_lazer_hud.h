#pragma once
// The laser kit's panel: place post A, place post B, create. The on and off times belong to
// the interface, but no control raises them and the level file has no place for them.
#include "engine/event/multicast.h"

namespace eng {
class SceneObject;
}

class ILazerHUD {
public:
  virtual ~ILazerHUD() = default;
  virtual eng::Multicast<>& OnCreate() = 0;
  virtual eng::Multicast<>& OnPlaceAPoint() = 0;
  virtual eng::Multicast<>& OnPlaceBPoint() = 0;
  virtual eng::Multicast<int>& OnChangeOnTime() = 0;
  virtual eng::Multicast<int>& OnChangeOffTime() = 0;
  virtual void SetOnTime(int value) = 0;
  virtual void SetOffTime(int value) = 0;
  virtual eng::SceneObject& GetGameObject() = 0;
  virtual void DestroyIt() = 0;
};
