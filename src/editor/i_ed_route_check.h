#pragma once
// The live route check as the editor core drives it: the level to watch, and a word after
// every change to it.
class Stage;

class IEdRouteCheck {
public:
  virtual ~IEdRouteCheck() = default;
  // Not owned; the stage outlives the check (both live as long as the editor scene).
  virtual void Watch(Stage& stage) = 0;
  // The level changed: the result shown is stale and a new check starts.
  virtual void LevelChanged() = 0;
};
