#pragma once
// The configuration database: the five config files and the save record, loaded once per
// process and read through these static fields everywhere.
#include <vector>

#include "src/config/bot_info.h"
#include "src/config/bundle_info.h"
#include "src/config/game_info.h"
#include "src/config/item_dictionary.h"
#include "src/config/user_stat_info.h"
#include "src/config/ver_info.h"

class ConfDB {
public:
  static inline bool isConfigsLoaded = false;
  static inline VerInfo ver;
  static inline UserStatInfo stat;
  static inline GameInfo game;
  static inline BotInfo bot;
  static inline ItemDictionary item;
  static inline std::vector<BundleInfo> mapBundles;

  // Once per process: locale, item catalogue, ver, game, bot, bundles, then the save
  // record. Throws on a file that is not a JSON object, a duplicate item id or a missing
  // bundle file; the next call then starts again.
  static void LoadConfigsAndSave();
  // Reads "save_file.json" into stat and gives every stage of bundle 0 a result entry.
  static void LoadSave();
  // ver + 1, write the file; with send2server and a registered player, upload it too.
  static void SaveStat(bool send2server);
  static void IncEnterEditor() { stat.run_editor += 1; }

  // Forgets everything loaded (tests, and a fresh process state).
  static void Reset();
};
