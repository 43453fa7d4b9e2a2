#pragma once
// One placed item of a stage: its catalogue entry, its data array as stored in the level
// file, and the link to its live object while its section is loaded.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/json/json.h"
#include "engine/object/scene_object.h"
#include "src/config/item_info.h"
#include "src/stage/map_item.h"

class StageGroupInfo;

// A live item, answered only while its scene object has not been destroyed.
class LiveItemRef {
public:
  LiveItemRef() = default;
  explicit LiveItemRef(IMapItem* item) : obj_(item ? &item->sceneObject() : nullptr), item_(item) {}
  IMapItem* Get() const { return obj_ ? item_ : nullptr; }
  IMapItem* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = LiveItemRef(); }

private:
  eng::Ref<eng::SceneObject> obj_;
  IMapItem* item_ = nullptr;
};

class ItemHandler {
public:
  // Catalogue id the item was placed with (the key under "objects").
  std::string itemID;
  MAP_ITEM_TYPE itemType = MAP_ITEM_TYPE::__end;
  // (data[0], 0, data[1]).
  glm::vec3 pos{0.0f};
  // Shared by every item of the same id read in one load.
  std::shared_ptr<const ItemInfo> cfg;
  // Exactly as in the level file; Export writes it back unchanged.
  eng::Json initData;
  LiveItemRef go;
  // Called when the item is collected; the coin group replaces it with its countdown.
  std::function<void()> OnCollected = [] {};

  // Builds the record for a catalogue entry; pos is read from the data array, a missing or
  // non-numeric element reading as 0. itemType stays __end when the entry's item_type names
  // no category.
  static std::shared_ptr<ItemHandler> Build(std::string itemID, std::shared_ptr<const ItemInfo> cfg,
                                            eng::Json data);

  std::shared_ptr<StageGroupInfo> group() const { return group_.lock(); }
  // Also tells a live item its group number (a coin takes the group's colour).
  void SetGroup(const std::shared_ptr<StageGroupInfo>& g);

private:
  // The manager owns the groups; a coin only points at its group.
  std::weak_ptr<StageGroupInfo> group_;
};

using ItemHandlerPtr = std::shared_ptr<ItemHandler>;

// Element i of an item data array as a number; 0 when missing or not a number.
float DataAt(const eng::Json& data, size_t i);
