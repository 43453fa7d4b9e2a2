#pragma once
// The loader of level files and the choice of the current stage of the game.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/json/json.h"
#include "src/config/user_stat_info.h"
#include "src/stage/stage.h"

class StageManager {
public:
  // Number of the current stage as the player sees it.
  static inline int32_t stageNUM = 0;
  // Map id of the current stage; its level file is named by it.
  static inline int64_t stageID = 0;

  // "<stageID>.json".
  static std::string currStageFileName() { return std::to_string(stageID) + ".json"; }

  // Reads the level file from the data folder (missing or broken: an empty stage) and sets
  // the factory. The factory is not owned and must outlive the stage's live items.
  static std::shared_ptr<Stage> Create(const std::string& stageFileName, IItemFactory* itemFactory);
  // The stage a level file's JSON describes, named stageFileName. A key the catalogue does
  // not know, or whose entry names no item kind or category, is kept aside with one
  // warning naming the id and the file.
  static std::shared_ptr<Stage> __parser(eng::Json data, const std::string& stageFileName);

  // Picks the current stage from the first bundle: the tutorial (num 1) when asked, else
  // the first stage not yet completed, else a random one from the middle of the bundle.
  // Where the bundle gives no such choice, the first stage of the bundle, with a warning.
  static void Init(bool isTutorEnable);
  // Makes a level file named on the command line the current stage: its map id from the
  // name, its number from the first bundle (0 for a level the bundle does not list).
  static void SelectByFileName(const std::string& stageFileName);
  // The saved result of a map, or nullptr.
  static UserStatInfo::SMapRes* FindStageStat(int64_t rmapID);
};
