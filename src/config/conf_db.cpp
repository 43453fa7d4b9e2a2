#include "src/config/conf_db.h"

#include <stdexcept>

#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "src/config/config_check.h"
#include "src/config/files_tool.h"
#include "src/config/locale.h"
#include "src/core/g.h"

namespace {

// A config file as the game reads it: the data folder's copy when it checks out, else the
// package's (FilesTool says which, once); the record's defaults when neither does.
template <class T>
T ReadConfigRecord(const std::string& fileName) {
  std::string text = FilesTool::LoadConfig(
      fileName, [&](const std::string& t) { return CheckConfigFile(fileName, t); });
  try {
    if (std::optional<T> rec = eng::ReadRecord<T>(text)) return *rec;
  } catch (const std::exception&) {
    // Checked above: cannot happen for text that passed, and empty text gives no record.
  }
  return T{};
}

// Only the file's shape decides whether the package's copy is needed; a bad item is
// skipped on its own, so one typo does not cost the whole catalogue.
std::vector<std::string> CatalogueShape(const std::string& text) {
  try {
    eng::Json root = eng::ParseJson(text);
    if (root.is_array() || root.is_object()) return {};
    return {"item_base.json is neither a list nor an object of items"};
  } catch (const std::exception& e) {
    return {std::string("item_base.json cannot be read: ") + e.what()};
  }
}

ItemDictionary ReadItemCatalogue() {
  ItemDictionary items;
  std::string text = FilesTool::LoadConfig("item_base.json", CatalogueShape);
  if (text.empty()) return items;
  eng::Json root = eng::ParseJson(text);
  std::vector<std::string> skipped;
  int index = 0;
  for (const eng::Json& value : root) {
    std::string at = "[" + std::to_string(index++) + "]";
    auto id = value.is_object() ? value.find("id") : value.end();
    if (!value.is_object() || id == value.end() || !id->is_string()) {
      skipped.push_back(at + " has no string \"id\"");
      continue;
    }
    std::string name = id->get<std::string>();
    std::vector<eng::FieldProblem> bad = eng::RecordTypeProblems<ItemInfo>(value);
    if (!bad.empty()) {
      skipped.push_back(at + " '" + name + "': " + bad.front().Text());
      continue;
    }
    if (items.Contains(name)) {
      skipped.push_back(at + " '" + name + "' repeats an id");
      continue;
    }
    items.Add(name, eng::FromJson<ItemInfo>(value));
  }
  if (!skipped.empty())
    eng::log::Warn("ConfDB> item_base.json: skipped " + std::to_string(skipped.size()) +
                   " item(s): " + FilesTool::JoinProblems(skipped));
  return items;
}

}  // namespace

void ConfDB::LoadConfigsAndSave() {
  if (isConfigsLoaded) return;
  // Each file stands on its own, so a bad one can never keep the save from being read.
  Locale::Init();
  item = ReadItemCatalogue();
  ver = ReadConfigRecord<VerInfo>("ver.json");
  game = ReadConfigRecord<GameInfo>("game_props.json");
  bot = ReadConfigRecord<BotInfo>("zonda_bot.json");
  mapBundles = ReadConfigRecord<BundleList>("bundle.json").bundles;
  isConfigsLoaded = true;
  LoadSave();
}

UserStatInfo ConfDB::NewRecord() {
  UserStatInfo fresh;
  fresh.app_version = GSV::APP_VER;
  fresh.player_name = GSV::GOOGLE_DISPLAY_NAME;
  return fresh;
}

void ConfDB::LoadSave() {
  std::optional<UserStatInfo> rec;
  std::vector<std::string> wrongTypes;
  std::string problem;
  std::string text, error;
  if (!eng::ReadWholeFile(FilesTool::GetDataPath(SaveFileName), text, error)) {
    problem = error;
  } else {
    try {
      rec = eng::ReadRecord<UserStatInfo>(text);
      if (!rec)
        problem = "empty";
      else
        wrongTypes = RecordFileProblems<UserStatInfo>(SaveFileName, text);
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
  if (rec) {
    stat = std::move(*rec);
    if (!wrongTypes.empty()) {
      // The fields that could not be read start from their defaults; the next write would
      // lose the old values, so a copy of the file as it was stays beside it.
      std::string kept = eng::KeepBrokenCopy(FilesTool::GetDataPath(SaveFileName), text);
      eng::log::Warn("LoadSave> " + FilesTool::JoinProblems(wrongTypes) +
                     "; those fields start from their defaults" +
                     (kept.empty() ? std::string() : ", the file as it was is kept as " + kept));
    }
  } else {
    // Never leave the player stuck: keep the bad file for later rescue and start afresh
    // the way the first run does.
    std::string kept;
    if (FilesTool::FileExist(SaveFileName))
      kept = eng::KeepBrokenFile(FilesTool::GetDataPath(SaveFileName));
    eng::log::Error("LoadSave> save_file.json unreadable (" + problem + ")" +
                    (kept.empty() ? std::string() : ", kept as " + kept) +
                    "; a fresh record is made");
    stat = NewRecord();
  }
  isSaveLoaded = true;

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
  stat.ver = UserStatInfo::CountUp(stat.ver);
  FilesTool::SaveFile(SaveFileName, eng::WriteRecord(stat, true) + "\n");
  if (GSV::USER_ID != 0 && send2server && uploadStat) uploadStat();
}

void ConfDB::Reset() {
  isConfigsLoaded = false;
  isSaveLoaded = false;
  ver = {};
  stat = {};
  game = {};
  bot = {};
  item.clear();
  mapBundles.clear();
}
