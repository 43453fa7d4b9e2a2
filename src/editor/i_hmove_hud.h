#pragma once
// The sliding post kit's panel: direction and speed steps, create, and the speed shown.
#include "engine/event/multicast.h"

namespace eng {
class SceneObject;
}

class IHMoveHUD {
public:
  virtual ~IHMoveHUD() = default;
  virtual eng::Multicast<>& OnCreate() = 0;
  // -1 towards the left, 1 towards the right.
  virtual eng::Multicast<int>& OnChangeDir() = 0;
  // -1 slower, 1 faster.
  virtual eng::Multicast<int>& OnChangeSpeed() = 0;
  // The signed speed: the sign is the direction.
  virtual void SetSpeed(int speed) = 0;
  virtual eng::SceneObject& GetGameObject() = 0;
  virtual void DestroyIt() = 0;
};
