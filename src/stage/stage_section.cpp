/*
 * Keeps a section's item records and their live scene objects in step. A record is linked to its
 * object by item.go, and isLoaded_ decides whether a record added later is made live at once. The
 * distance checks measure the live objects, so a record without one never matches a position.
 */
#include "src/stage/stage_section.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>

#include "src/stage/stage_group_info.h"

// A failed creation leaves item.go as it was and calls OnInstanceFailed; the record stays in the
// list.
void StageSection::Instance(ItemHandler& item) {
  IMapItem* live = (ItemFactory && item.cfg) ? ItemFactory->Create(*item.cfg) : nullptr;
  if (!live) {
    if (OnInstanceFailed) OnInstanceFailed(item);
    return;
  }
  live->Init(item.initData);
  item.go = LiveItemRef(live);
  // A coin that already belongs to a group takes its colour on the new object.
  item.SetGroup(item.group());
}

void StageSection::AppendItem(const ItemHandlerPtr& item) {
  ItemList.push_back(item);
  if (isLoaded_) Instance(*item);
}

void StageSection::InstanceAllItems() {
  if (!ItemFactory || isLoaded_) return;
  for (const ItemHandlerPtr& item : ItemList) Instance(*item);
  // Set even if some items could not be made; those stay as plain records.
  isLoaded_ = true;
}

void StageSection::DestroyAllItems() {
  if (!isLoaded_) return;
  for (const ItemHandlerPtr& item : ItemList) {
    if (IMapItem* live = item->go.Get()) live->RemoveFromScene(false);
    item->go.Reset();
  }
  isLoaded_ = false;
}

bool StageSection::IsPlaceBusy(const glm::vec3& pos) const {
  for (const ItemHandlerPtr& item : ItemList)
    if (IMapItem* live = item->go.Get())
      if (glm::distance(live->pos(), pos) < 0.2f) return true;
  return false;
}

namespace {

void Unlive(ItemHandler& item, bool isCollected) {
  if (IMapItem* live = item.go.Get()) live->RemoveFromScene(isCollected);
  item.go.Reset();
}

}  // namespace

std::vector<StageSection::Removed> StageSection::RemoveAndDestroyItem(const glm::vec3& pos,
                                                                      bool isCollected) {
  std::vector<Removed> removed;
  size_t kept = 0;
  // Taking B and C from A, B, C, D records both at index 1; putting back C, then B, at 1 restores
  // the order.
  std::erase_if(ItemList, [&](const ItemHandlerPtr& item) {
    IMapItem* live = item->go.Get();
    if (!live || glm::distance(live->pos(), pos) >= 0.1f) {
      ++kept;
      return false;
    }
    // The items before it that stay are all that is before it once the earlier ones go.
    removed.push_back({kept, item});
    return true;
  });
  // Runs after the erase, so OnCollected finds ItemList already without these items, while the
  // item's own live object is not yet removed.
  for (const Removed& r : removed) {
    if (isCollected) r.item->OnCollected();
    Unlive(*r.item, isCollected);
  }
  return removed;
}

std::vector<StageSection::Removed> StageSection::RemoveAll() {
  std::vector<Removed> removed;
  removed.reserve(ItemList.size());
  for (const ItemHandlerPtr& item : ItemList) {
    Unlive(*item, false);
    // Index 0 for each: inserting them at the front in reverse rebuilds the order.
    removed.push_back({0, item});
  }
  ItemList.clear();
  return removed;
}

void StageSection::InsertItem(size_t index, const ItemHandlerPtr& item) {
  index = std::min(index, ItemList.size());
  ItemList.insert(ItemList.begin() + static_cast<std::ptrdiff_t>(index), item);
  if (isLoaded_) Instance(*item);
}

ItemHandlerPtr StageSection::RemoveItemAt(size_t index) {
  if (index >= ItemList.size()) return nullptr;
  // This copy keeps the record alive through the erase for the caller.
  ItemHandlerPtr item = ItemList[index];
  ItemList.erase(ItemList.begin() + static_cast<std::ptrdiff_t>(index));
  Unlive(*item, false);
  return item;
}

StageSection StageSection::Clone() const {
  // The copy gets no ItemFactory, and without one InstanceAllItems does nothing on it.
  StageSection copy(sectionNum);
  copy.ItemList.reserve(ItemList.size());
  for (const ItemHandlerPtr& item : ItemList)
    copy.ItemList.push_back(ItemHandler::Build(item->itemID, item->cfg, item->initData));
  return copy;
}
