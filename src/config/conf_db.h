#pragma once
// The configuration database: the five config files and the save record, loaded once per
// process and read through these static fields everywhere.
#include <functional>
#include <vector>

#include "src/config/bot_info.h"
#include "src/config/bundle_info.h"
#include "src/config/game_info.h"
#include "src/config/item_dictionary.h"
#include "src/config/user_stat_info.h"
#include "src/config/ver_info.h"

class ConfDB {
public:
  static constexpr const char* SaveFileName = "save_file.json";
  static inline bool isConfigsLoaded = false;
  // The save was read (or found unreadable, kept aside and made afresh): only then may it
  // be written over.
  static inline bool isSaveLoaded = false;
  static inline VerInfo ver;
  static inline UserStatInfo stat;
  static inline GameInfo game;
  static inline BotInfo bot;
  static inline ItemDictionary item;
  static inline std::vector<BundleInfo> mapBundles;

  // Once per process: locale, item catalogue, ver, game, bot, bundles, then the save
  // record. A config file that cannot be read is taken from the package folder (one
  // warning); a bad catalogue item is skipped. Throws only when no bundle is left, after
  // the save has been read.
  static void LoadConfigsAndSave();
  // Reads "save_file.json" into stat and gives every stage of bundle 0 a result entry.
  static void LoadSave();
  // ver + 1, write the file; with send2server and a registered player, upload it too.
  static void SaveStat(bool send2server);
  // How SaveStat uploads: set by the online services when they start (NetCmd::Install), so
  // the records need no network; without it a save stays local.
  static inline std::function<void()> uploadStat;
  // The record of a new player: defaults, this build's version and the display name.
  static UserStatInfo NewRecord();
  static void IncEnterEditor() { stat.run_editor = UserStatInfo::CountUp(stat.run_editor); }

  // Forgets everything loaded (tests, and a fresh process state).
  static void Reset();
};
