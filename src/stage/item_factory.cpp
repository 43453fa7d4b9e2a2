/*
 * Turns a catalogue entry into a live item: prefab name to kind, kind to the first matching
 * description, then a template clone that receives its id and category.
 */
#include "src/stage/item_factory.h"

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "src/config/item_info.h"
#include "src/stage/item.h"

IMapItem* ItemFactory::Create(const ItemInfo& itemInfo) {
  std::optional<MAP_ITEM> kind = ParseMapItem(itemInfo.prefab);
  if (!kind) return nullptr;
  const ItemDescription* desc = nullptr;
  for (const ItemDescription& d : items)
    if (d.type == *kind) {
      desc = &d;
      break;
    }
  if (!desc) return nullptr;
  eng::SceneObject* obj = eng::Templates::Instantiate(desc->prefab, scene());
  if (!obj) return nullptr;
  Item* item = obj->GetComponent<Item>();
  if (!item) {
    // The clone is already in the scene, so it must go before giving up.
    scene().DestroyImmediate(*obj);
    return nullptr;
  }
  item->SetItemID(itemInfo.id);
  item->SetItemType(ParseMapItemType(itemInfo.item_type).value_or(MAP_ITEM_TYPE::__end));
  return item;
}
