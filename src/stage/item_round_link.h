#pragma once
// How live items reach the running round without the stage depending on the round's code:
// the round context fills both when it is created and clears them when it goes, e.g.
//   ItemRoundLink::upOffset = [this](float z) { return GetUpOffset(z); };
//   ItemRoundLink::collisionItemTest = [](IMapItem* i) { if (auto* t = GModel::trip())
//   t->CollisionItemTest(i); };
// Without them (the editor, tests) items stand at height 0 and report no contact.
#include <functional>

class IMapItem;

struct ItemRoundLink {
  static inline std::function<float(float)> upOffset;
  static inline std::function<void(IMapItem*)> collisionItemTest;
};
