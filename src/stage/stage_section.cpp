#include "src/stage/stage_section.h"

#include <glm/geometric.hpp>

#include "src/stage/stage_group_info.h"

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

void StageSection::RemoveAndDestroyItem(const glm::vec3& pos, bool isCollected) {
  std::vector<ItemHandlerPtr> removed;
  std::erase_if(ItemList, [&](const ItemHandlerPtr& item) {
    IMapItem* live = item->go.Get();
    if (!live || glm::distance(live->pos(), pos) >= 0.1f) return false;
    removed.push_back(item);
    return true;
  });
  for (const ItemHandlerPtr& item : removed) {
    if (isCollected) item->OnCollected();
    if (IMapItem* live = item->go.Get()) live->RemoveFromScene(isCollected);
    item->go.Reset();
  }
}

void StageSection::RemoveAll() {
  for (const ItemHandlerPtr& item : ItemList) {
    if (IMapItem* live = item->go.Get()) live->RemoveFromScene(false);
    item->go.Reset();
  }
  ItemList.clear();
}

StageSection StageSection::Clone() const {
  StageSection copy(sectionNum);
  copy.ItemList.reserve(ItemList.size());
  for (const ItemHandlerPtr& item : ItemList)
    copy.ItemList.push_back(ItemHandler::Build(item->itemID, item->cfg, item->initData));
  return copy;
}
