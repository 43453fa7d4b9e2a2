#pragma once
// Base of the live map items. The factory sets the id and category; the stage calls Init
// with the item's data array right after. In a round, items place themselves on the road
// and report contacts to the trip through ItemRoundLink; in the editor their
// height is 0.
#include <glm/vec4.hpp>
#include <string>

#include "src/gameplay/g_model.h"
#include "src/stage/map_item.h"

class Item : public GModel, public IMapItem {
public:
  // The tag of the player's contact volume.
  static constexpr const char* PlayerTag = "Player";

  void SetItemID(std::string id) { itemID_ = std::move(id); }
  void SetItemType(MAP_ITEM_TYPE type) { itemType_ = type; }

  const std::string& itemID() const override { return itemID_; }
  MAP_ITEM_TYPE itemType() const override { return itemType_; }
  eng::SceneObject& sceneObject() const override { return Component::sceneObject(); }
  virtual glm::vec4 BoundSphere() const { return glm::vec4(0.0f); }
  bool IsUpdated() const override { return false; }
  // Destroys the object (at the end of the frame).
  void RemoveFromScene(bool isCollected) override;
  void SetGroupNumber(int) override {}
  // Where the object is now.
  glm::vec3 pos() const override;

  // The road height at z in a round, 0 otherwise.
  static float HeightAt(float z);

protected:
  // The trip's contact entry, when a round is running.
  void ReportContact();

private:
  std::string itemID_;
  MAP_ITEM_TYPE itemType_ = MAP_ITEM_TYPE::__end;
};
