/*
 * The constructor does all the work: it wires the back button, empties the view, then turns each
 * map of the first bundle into a plate filled from its saved result.
 */
#include "src/ui/pr_stage_selector.h"

#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/stage/stage_manager.h"
#include "src/ui/ui_manager.h"

namespace {

// The number and id are stored before the file name is asked for, and all three before the game
// scene is requested.
void Pick(IStagePlate& plate, int32_t num, int64_t mapId) {
  plate.SelectIt();
  StageManager::stageNUM = num;
  StageManager::stageID = mapId;
  G::stageFileName = StageManager::currStageFileName();
  SceneLoader::Game();
}

}  // namespace

PR_StageSelector::PR_StageSelector(IStageSelector& viewContainer) : mViewContainer(viewContainer) {
  mViewContainer.OnBackButton([] { UIManager::OpenWin(WINDOW::PROPS_MENU); });
  mViewContainer.ClearAll();
  if (ConfDB::mapBundles.empty()) return;
  for (const BundleInfo::BundleMapInfo& map : ConfDB::mapBundles.front().maps) {
    // The save gives every stage of this bundle an entry; one missing reads as never won.
    UserStatInfo::SMapRes none;
    none.id = map.map_id;
    const UserStatInfo::SMapRes* found = StageManager::FindStageStat(map.map_id);
    const UserStatInfo::SMapRes stat = found ? *found : none;
    IStagePlate* plate = mViewContainer.AddStage();
    if (!plate) return;
    plate->SetCoinScore(stat.max_coin);
    plate->SetStarScore(stat.max_star);
    plate->SetRunCount(stat.run_count);
    plate->SetNumber(map.num);
    plate->SetEnable(stat.is_complete > 0);
    // The handler keeps a raw pointer to a plate the view owns, so it must not outlive that plate.
    // The id is copied because stat is local to this pass.
    plate->SetListener([plate, num = map.num, id = stat.id] { Pick(*plate, num, id); });
  }
}
