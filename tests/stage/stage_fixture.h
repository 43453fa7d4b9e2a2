/*
 * Gives the stage tests a small global catalogue, a factory that turns its entries into live
 * items, and a fixture that sets both the catalogue and the round flag to a known state. A stage
 * asks the factory for an item, and the item records what the stage then tells it: its init data,
 * its group number and its removal. Tests read those records back. Removals go to a list held by
 * the factory, because the item that reports one is destroyed in the same call.
 */
#pragma once
// A small item catalogue and a factory of plain live items, so the stage can be tested
// without the game's templates.
#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/stage/item_handler.h"
#include "src/stage/map_item.h"
#include "support/engine_fixture.h"

class FakeItem : public eng::Component, public IMapItem {
public:
  std::string id;
  MAP_ITEM_TYPE type = MAP_ITEM_TYPE::COIN;
  glm::vec3 placed{0.0f};
  eng::Json data;
  // -1 means no number was ever given, which is how a test tells an ungrouped item from group 0.
  int groupNumber = -1;
  std::vector<bool>* removals = nullptr;

  const std::string& itemID() const override { return id; }
  MAP_ITEM_TYPE itemType() const override { return type; }
  glm::vec3 pos() const override { return placed; }
  eng::SceneObject& sceneObject() const override { return Component::sceneObject(); }
  void RemoveFromScene(bool isCollected) override {
    if (removals) removals->push_back(isCollected);
    scene().Destroy(sceneObject());
  }
  // Element 0 is x and element 1 is z, with the height fixed at 0: [-3, 40, 6, 0] is placed at
  // (-3, 0, 40), and the whole array stays in data.
  void Init(const eng::Json& param) override {
    data = param;
    placed = {DataAt(param, 0), 0.0f, DataAt(param, 1)};
  }
  void XUpdate(float, const UpdateData&) override {}
  bool XCollision(const UpdateData&) override { return false; }
  bool IsUpdated() const override { return false; }
  void SetGroupNumber(int num) override { groupNumber = num; }
};

class FakeFactory : public IItemFactory {
public:
  explicit FakeFactory(eng::Scene& s) : scene(s) {}
  eng::Scene& scene;
  int created = 0;
  // Ids the factory has no template for.
  std::vector<std::string> missing;
  std::vector<bool> removals;

  // A missing id returns null before the counter moves, so created counts only objects really
  // made.
  IMapItem* Create(const ItemInfo& info) override {
    for (const auto& m : missing)
      if (m == info.id) return nullptr;
    ++created;
    auto& obj = scene.CreateObject("item_" + info.id);
    auto& item = obj.AddComponent<FakeItem>();
    item.id = info.id;
    item.type = ParseMapItemType(info.item_type).value_or(MAP_ITEM_TYPE::__end);
    item.removals = &removals;
    return &item;
  }
};

inline ItemInfo CatalogueEntry(std::string id, std::string prefab, std::string type,
                               std::string tkit, int underConstruct = 0) {
  ItemInfo i;
  i.id = std::move(id);
  i.prefab = std::move(prefab);
  i.item_type = std::move(type);
  i.tkit = std::move(tkit);
  i.UNDER_CONSTRUCT = underConstruct;
  return i;
}

// The ids the stage tests use, including broken entries.
inline void UseTestCatalogue() {
  ConfDB::item.clear();
  ConfDB::item.Add("coin_a", CatalogueEntry("coin_a", "COIN", "COIN", "simp"));
  ConfDB::item.Add("jewel_a", CatalogueEntry("jewel_a", "JEWEL", "JEWEL", "simp"));
  ConfDB::item.Add("block_a", CatalogueEntry("block_a", "BOX_SMALL", "BLOCK", "simp"));
  ConfDB::item.Add("laser_a", CatalogueEntry("laser_a", "LAZER_RED", "BLOCK", "lazer_2p"));
  ConfDB::item.Add("ball_a", CatalogueEntry("ball_a", "WALK_BALL_A", "BLOCK", "walk_ball"));
  ConfDB::item.Add("wip", CatalogueEntry("wip", "COIN", "COIN", "simp", 1));
  // Only the letter case is wrong here, in the type; the next entry has the same fault in its
  // prefab.
  ConfDB::item.Add("bad_type", CatalogueEntry("bad_type", "COIN", "coin", "simp"));
  ConfDB::item.Add("bad_prefab", CatalogueEntry("bad_prefab", "Coin", "COIN", "simp"));
}

class StageTest : public EngineTest {
protected:
  StageTest() {
    BootEmpty();
    UseTestCatalogue();
    // False selects the wide editor window; tests of the narrow round window set it to true
    // themselves.
    G::isRoundStarted = false;
  }
  ~StageTest() override {
    ConfDB::item.clear();
    G::isRoundStarted = false;
  }
};
