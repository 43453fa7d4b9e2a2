#pragma once
// Coins that spring out of a point and fly into the counter: each Emmit clones the icon
// template, springs it to a random point near `start`, then flies it to wherever `goal` is
// at that moment, and reports its arrival.
#include <functional>
#include <string>

#include "engine/object/object.h"
#include "engine/object/scene_object.h"

class Wdg_CollectItem : public eng::Component {
public:
  static constexpr float SpringTime = 0.75f;
  static constexpr float FlightTime = 0.75f;
  // The spring point's offset from `start`, canvas units: x in [-150, 150), y in [-100, 100).
  static constexpr int SpreadX = 150, SpreadY = 100;

  std::string itemIcon;  // template of the flying icon
  eng::Ref<eng::SceneObject> start;
  eng::Ref<eng::SceneObject> goal;

  // One icon; onDoneMoveCoin runs when it lands, never when the icon is gone before.
  void Emmit(std::function<void()> onDoneMoveCoin);
};
