#pragma once
// The touch pad as its consumers see it: two notifications, with and without the
// finger's horizontal velocity.
#include "engine/event/multicast.h"
#include "src/core/game_button.h"

class IGamepad {
public:
  using TouchHandler = eng::Delegate<void(GAME_BUTTON, bool)>;
  using TouchVelHandler = eng::Delegate<void(GAME_BUTTON, bool, float)>;

  virtual ~IGamepad() = default;
  virtual void AddOnButtonTouch(TouchHandler h) = 0;
  virtual void RemoveOnButtonTouch(const TouchHandler& h) = 0;
  virtual void AddOnButtonTouchVel(TouchVelHandler h) = 0;
  virtual void RemoveOnButtonTouchVel(const TouchVelHandler& h) = 0;
};
