#include "src/config/conf_db.h"

#include <stdexcept>

#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "src/config/files_tool.h"
#include "src/core/g.h"
#include "src/core/locale.h"
#include "src/online/net_cmd.h"

namespace {

constexpr const char* SaveFileName = "save_file.json";

// A required record file: with no record the defaults stand in, so the game still runs.
template <class T>
T ReadRequired(const char* fileName) {
  std::optional<T> rec = eng::ReadRecord<T>(FilesTool::LoadFile(fileName));
  if (rec) return *rec;
  eng::log::Error(std::string("ConfDB> ") + fileName + " gave no record; defaults are used");
  return T{};
}

ItemDictionary ReadItemCatalogue() {
  ItemDictionary items;
  eng::Json root = FilesTool::LoadJson("item_base.json");
  if (!root.is_array() && !root.is_object()) return items;
  for (const eng::Json& value : root) {
    std::optional<ItemInfo> info = eng::ReadRecord<ItemInfo>(value.dump());
    auto id = value.find("id");
    if (!info || id == value.end() || !id->is_string())
      throw std::runtime_error("item_base.json: an item without a string \"id\"");
    items.Add(id->get<std::string>(), *info);
  }
  return items;
}

}  // namespace

void ConfDB::LoadConfigsAndSave() {
  if (isConfigsLoaded) return;
  Locale::Init();
  item = ReadItemCatalogue();
  ver = ReadRequired<VerInfo>("ver.json");
  game = ReadRequired<GameInfo>("game_props.json");
  bot = ReadRequired<BotInfo>("zonda_bot.json");
  std::optional<BundleList> bundles =
      eng::ReadRecord<BundleList>(FilesTool::LoadFile("bundle.json"));
  if (!bundles) throw std::runtime_error("bundle.json is missing or empty");
  mapBundles = std::move(bundles->bundles);
  isConfigsLoaded = true;
  LoadSave();
}

void ConfDB::LoadSave() {
  std::optional<UserStatInfo> rec;
  std::string problem;
  std::string text = FilesTool::LoadFile(SaveFileName);
  try {
    rec = eng::ReadRecord<UserStatInfo>(text);
    if (!rec) problem = "empty or missing";
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (rec) {
    stat = std::move(*rec);
  } else {
    // Never leave the player stuck: keep the bad file for later rescue and start afresh
    // the way the first run does.
    std::string kept;
    if (FilesTool::FileExist(SaveFileName))
      kept = eng::KeepBrokenFile(FilesTool::GetDataPath(SaveFileName));
    eng::log::Error("LoadSave> save_file.json unreadable (" + problem + ")" +
                    (kept.empty() ? std::string() : ", kept as " + kept) +
                    "; a fresh record is made");
    stat = UserStatInfo{};
    stat.app_version = GSV::APP_VER;
    stat.player_name = GSV::GOOGLE_DISPLAY_NAME;
  }

  if (mapBundles.empty())
    throw std::runtime_error("LoadSave> no stage bundle: bundle.json lists no bundles");
  for (const BundleInfo::BundleMapInfo& map : mapBundles[0].maps) {
    bool found = false;
    for (const UserStatInfo::SMapRes& r : stat.map_result)
      if (r.id == map.map_id) found = true;
    if (found) continue;
    UserStatInfo::SMapRes res;
    res.id = map.map_id;
    stat.map_result.push_back(res);
    eng::log::Info("LoadSave> Create MapResult. ID: " + std::to_string(map.map_id));
  }
}

void ConfDB::SaveStat(bool send2server) {
  stat.ver += 1;
  FilesTool::SaveFile(SaveFileName, eng::WriteRecord(stat, true) + "\n");
  if (GSV::USER_ID != 0 && send2server) NetCmd::UploadUserStat();
}

void ConfDB::Reset() {
  isConfigsLoaded = false;
  ver = {};
  stat = {};
  game = {};
  bot = {};
  item.clear();
  mapBundles.clear();
}
