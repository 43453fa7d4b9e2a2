/*
 * Loads level files into stages and picks which stage is current. Create reads the JSON, __parser
 * fills a Stage and sorts its "objects" into items or unknownObjects, and the item factory is set
 * last, after the items are in. Init and SelectByFileName both write the static stageNUM and
 * stageID, from which currStageFileName builds the file name. The choice reads ConfDB's first
 * bundle and saved results, so these have to be filled before Init runs.
 */
#include "src/stage/stage_manager.h"

#include <charconv>
#include <string_view>

#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"

std::shared_ptr<Stage> StageManager::Create(const std::string& stageFileName,
                                            IItemFactory* itemFactory) {
  std::string error;
  eng::Json data = FilesTool::LoadJson(stageFileName, error);
  if (error.empty() && !data.is_object()) error = "'" + stageFileName + "' is not a level object";
  // An empty road is all that is left of such a file: say so once.
  if (!error.empty()) eng::log::Warn("Stage> " + error + "; the stage is empty");
  std::shared_ptr<Stage> stage = __parser(std::move(data), stageFileName);
  stage->SetItemFactory(itemFactory);
  return stage;
}

std::shared_ptr<Stage> StageManager::__parser(eng::Json data, const std::string& stageFileName) {
  auto stage = std::make_shared<Stage>();
  // Other JSON, such as an array, is read as an empty object, so a stage still comes back.
  if (!data.is_object()) data = eng::Json::object();
  eng::FromJson(data, *stage);
  stage->stageFileName = stageFileName;

  auto objects = data.find("objects");
  if (objects == data.end() || !objects->is_object()) return stage;
  for (auto it = objects->begin(); it != objects->end(); ++it) {
    const std::string& id = it.key();
    eng::Json& list = it.value();
    if (!list.is_array()) continue;
    const ItemInfo* info = ConfDB::item.Find(id);
    // Stays null unless all three checks below pass; the one copy is then shared by every element
    // of this id.
    std::shared_ptr<const ItemInfo> cfg;
    std::string problem;
    if (!info)
      problem = "not in the item catalogue";
    else if (!ParseMapItemType(info->item_type))
      problem = "its item_type '" + info->item_type + "' names no item category";
    else if (!ParseMapItem(info->prefab))
      problem = "its prefab '" + info->prefab + "' names no item kind";
    else
      cfg = std::make_shared<const ItemInfo>(*info);
    if (!cfg) {
      eng::log::Warn("Stage> item '" + id + "' in " + stageFileName + " skipped: " + problem);
      // The raw elements are moved aside under their id, not dropped.
      for (eng::Json& element : list) stage->unknownObjects.emplace_back(id, std::move(element));
      continue;
    }
    for (eng::Json& element : list) stage->AddItem(id, cfg, std::move(element));
  }
  return stage;
}

namespace {

struct Choice {
  int32_t num = 0;
  int64_t mapId = 0;
};

}  // namespace

void StageManager::Init(bool isTutorEnable) {
  if (ConfDB::mapBundles.empty() || ConfDB::mapBundles[0].maps.empty()) {
    eng::log::Warn("StageManager.Init> no stage bundle; the current stage is left as it was");
    return;
  }
  const auto& maps = ConfDB::mapBundles[0].maps;
  const auto fallback = [&](const char* why) {
    eng::log::Warn(std::string("StageManager.Init> ") + why +
                   "; the first stage of the bundle is played");
    return Choice{maps[0].num, maps[0].map_id};
  };

  // A num of 0 stands for nothing chosen yet and leads to the random pick below.
  Choice c;
  bool found = false;
  if (isTutorEnable) {
    for (const auto& m : maps)
      if (m.num == 1) {
        c = {m.num, m.map_id};
        found = true;
        break;
      }
    if (!found) c = fallback("no stage numbered 1 for the tutorial");
  } else {
    for (const auto& m : maps) {
      // Only a saved row with is_complete 0 selects a map; a map without a row is passed over.
      for (const auto& r : ConfDB::stat.map_result)
        if (r.id == m.map_id && r.is_complete == 0) {
          c = {m.num, m.map_id};
          found = true;
          break;
        }
      if (found) break;
    }
  }
  if (c.num == 0) {
    if (maps.size() >= 3) {
      int p = eng::Random::Range(1, static_cast<int>(maps.size()) - 1);
      // The number comes from the position, not from the entry's own num: p = 1 gives number 2
      // with the second entry's map id.
      c = {p + 1, maps[static_cast<size_t>(p)].map_id};
    } else {
      c = fallback("too few stages for a random pick");
    }
  }
  stageNUM = c.num;
  stageID = c.mapId;
}

// Only a whole number followed by exactly ".json" gives an id: "12.json" gives 12, while
// "12a.json", "ustage_0.json" and a number too large for int64_t give 0.
void StageManager::SelectByFileName(const std::string& stageFileName) {
  int64_t id = 0;
  auto [end, ec] =
      std::from_chars(stageFileName.data(), stageFileName.data() + stageFileName.size(), id);
  if (ec != std::errc() || std::string_view(end) != ".json") id = 0;
  stageID = id;
  stageNUM = 0;
  if (id == 0 || ConfDB::mapBundles.empty()) return;
  for (const auto& m : ConfDB::mapBundles[0].maps)
    if (m.map_id == id) stageNUM = m.num;
}

// The result points into ConfDB::stat, so writing through it changes the record held in memory.
UserStatInfo::SMapRes* StageManager::FindStageStat(int64_t rmapID) {
  for (auto& r : ConfDB::stat.map_result)
    if (r.id == rmapID) return &r;
  return nullptr;
}
