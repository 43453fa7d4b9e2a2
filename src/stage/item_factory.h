#pragma once
// The scene's item factory: clones the template registered for an item kind.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "src/stage/map_item.h"

class Item;

class ItemFactory : public eng::Component, public IItemFactory {
public:
  struct ItemDescription {
    MAP_ITEM type = MAP_ITEM::__end;
    // Name of the template (eng::Templates) whose root carries an Item.
    std::string prefab;
  };
  std::vector<ItemDescription> items;

  // nullptr when the catalogue entry's prefab names no description, or the template is
  // missing or makes no Item.
  IMapItem* Create(const ItemInfo& itemInfo) override;
};
