/*
 * Reads numbers from level data, with 0 for absent or non-numeric entries, and builds item
 * handlers from them.
 */
#include "src/stage/item_handler.h"

#include "src/stage/stage_group_info.h"

float DataAt(const eng::Json& data, size_t i) {
  if (!data.is_array() || i >= data.size() || !data[i].is_number()) return 0.0f;
  return data[i].get<float>();
}

std::shared_ptr<ItemHandler> ItemHandler::Build(std::string itemID,
                                                std::shared_ptr<const ItemInfo> cfg,
                                                eng::Json data) {
  auto h = std::make_shared<ItemHandler>();
  h->itemID = std::move(itemID);
  // Data [2, 30, 1] gives (2, 0, 30): the second entry is z, not height.
  h->pos = glm::vec3(DataAt(data, 0), 0.0f, DataAt(data, 1));
  if (cfg)
    if (auto t = ParseMapItemType(cfg->item_type)) h->itemType = *t;
  // Moved only now, since the lines above still read cfg and data.
  h->cfg = std::move(cfg);
  h->initData = std::move(data);
  return h;
}

void ItemHandler::SetGroup(const std::shared_ptr<StageGroupInfo>& g) {
  group_ = g;
  if (g)
    if (IMapItem* item = go.Get()) item->SetGroupNumber(g->GroupNum);
}
