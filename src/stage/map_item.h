#pragma once
// The item kinds, the per-frame record handed to live items, and the two interfaces the
// stage, the trip and the editor speak to items through.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace eng {
class SceneObject;
}
struct ItemInfo;

// Kind of template object (a catalogue entry's "prefab").
enum class MAP_ITEM : int32_t {
  BULLET_BOX = 1,
  COIN = 2,
  JEWEL = 3,
  WALK_BALL_A = 4,
  BOX_LONG = 5,
  LAZER_RED = 6,
  SPIKE_STICK = 7,
  BOX_SMALL = 8,
  BARREL_RED = 9,
  __end = 255,
};

// Category of an item (a catalogue entry's "item_type").
enum class MAP_ITEM_TYPE : int32_t {
  JEWEL = 1,
  BATA = 30,
  COIN = 40,
  BULLET = 50,
  BLOCK = 100,
  __end = 255,
};

// Exact, case-sensitive names; none for a name that is no member.
std::optional<MAP_ITEM> ParseMapItem(std::string_view name);
std::optional<MAP_ITEM_TYPE> ParseMapItemType(std::string_view name);
std::string_view ToString(MAP_ITEM v);
std::string_view ToString(MAP_ITEM_TYPE v);

struct UpdateData {
  glm::vec2 playerPos{0.0f};  // x = player x, y = player z
  float playerRad = 0;
};

class IMapItem {
public:
  virtual ~IMapItem() = default;
  virtual const std::string& itemID() const = 0;
  virtual MAP_ITEM_TYPE itemType() const = 0;
  // Where the item was placed (a mover's placement point, not where it is now).
  virtual glm::vec3 pos() const = 0;
  virtual eng::SceneObject& sceneObject() const = 0;
  virtual void RemoveFromScene(bool isCollected) = 0;
  virtual void Init(const eng::Json& param) = 0;
  virtual void XUpdate(float dt, const UpdateData& data) = 0;
  virtual bool XCollision(const UpdateData& data) = 0;
  virtual bool IsUpdated() const = 0;
  virtual void SetGroupNumber(int num) = 0;
};

class IItemFactory {
public:
  virtual ~IItemFactory() = default;
  // The new item (owned by its scene object), or nullptr when the kind has no template.
  virtual IMapItem* Create(const ItemInfo& itemInfo) = 0;
};
