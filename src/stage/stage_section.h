#pragma once
// A 20-unit stretch of road: the items whose z falls in it, live or as plain records.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "src/stage/item_handler.h"

class StageSection {
public:
  explicit StageSection(int32_t num) : sectionNum(num) {}

  // In the order they were added.
  std::vector<ItemHandlerPtr> ItemList;
  // Not owned: the scene's factory, set by the stage. Live items need it to exist.
  IItemFactory* ItemFactory = nullptr;
  int32_t sectionNum;

  bool IsLoaded() const { return isLoaded_; }

  // Adds the record; in a loaded section it is made live at once.
  void AppendItem(const ItemHandlerPtr& item);
  // Makes every item live (nothing without a factory or when already loaded).
  void InstanceAllItems();
  // Removes every live object, keeping the records (nothing when not loaded).
  void DestroyAllItems();
  // A live item lies closer than 0.2 to pos.
  bool IsPlaceBusy(const glm::vec3& pos) const;
  // An item taken out and the place it had in ItemList at that moment: putting the items
  // back in reverse order at those places restores the list exactly.
  struct Removed {
    size_t index;
    ItemHandlerPtr item;
  };
  // Removes each item whose live object lies closer than 0.1 to pos; with isCollected it
  // counts as collected first. Items without a live object stay.
  std::vector<Removed> RemoveAndDestroyItem(const glm::vec3& pos, bool isCollected);
  // Removes every item, live or not.
  std::vector<Removed> RemoveAll();
  // Puts a record at a place of the list (index past the end: at the end); in a loaded
  // section it is made live at once.
  void InsertItem(size_t index, const ItemHandlerPtr& item);
  // Takes the record at index out (nothing past the end), destroying its live object.
  ItemHandlerPtr RemoveItemAt(size_t index);
  // A copy of the records (fresh data arrays, no live objects, not loaded).
  StageSection Clone() const;

  // Called when the factory cannot make an item (the stage warns once per id).
  std::function<void(const ItemHandler&)> OnInstanceFailed;

private:
  void Instance(ItemHandler& item);
  bool isLoaded_ = false;
};
