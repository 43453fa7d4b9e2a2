// A level file as the game reads it: StageManager::Create with the shipped catalogue and the
// game's item factory, the coin groups, the editor's window and a short ride with frames, then
// Export. The exported level, read again, must export the same.
#include <memory>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folders.h"
#include "fuzz_support.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/scenes/item_templates.h"
#include "src/stage/item_factory.h"
#include "src/stage/stage_group_manager.h"
#include "src/stage/stage_manager.h"

namespace {

constexpr const char* LevelFile = "fuzz_level.json";

void WriteLevel(std::string_view text) {
  std::string error;
  fuzz::Require(eng::WriteFileAtomic(eng::Folders::DataDir() + LevelFile, text, error, false),
                "the level file can be written");
}

// Read, grouped, shown and ridden; answers the exported level.
eng::Json ReadAndRide(eng::Engine& engine, ItemFactory& factory) {
  std::shared_ptr<Stage> stage = StageManager::Create(LevelFile, &factory);
  StageGroupManager groups;
  groups.GroupList(stage->RebuildCoinList());
  fuzz::Require(groups.TotalCoins == stage->CountItemByType("COIN"), "every coin is grouped");

  G::isRoundStarted = false;
  stage->SetViewPoint({0, 0, 0});  // the editor's window
  engine.RunFrame();
  G::isRoundStarted = true;
  float finish = stage->finishDist();
  for (float z : {0.0f, finish * 0.5f, finish - 20.0f, finish + 100.0f}) {
    stage->SetViewPoint({0, 0, z});
    engine.RunFrame();
    engine.RunFrame();
  }
  G::isRoundStarted = false;
  return stage->Export();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetStderrEnabled(false);
  eng::Folders::SetPackageDir(fuzz::Package());
  fuzz::Empty("data");
  eng::Folders::SetDataDir(fuzz::Folder() + "data/");
  // The shipped catalogue, taken from the package as a first run does.
  ConfDB::LoadConfigsAndSave();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
  engine.scenes().Register("fuzz", [](eng::Scene&) {});
  engine.Boot("fuzz");
  auto& factory = engine.scene().CreateObject("factory").AddComponent<ItemFactory>();
  ItemTemplates::SetupFactory(factory);

  WriteLevel(fuzz::Text(data, size));
  eng::Json first = ReadAndRide(engine, factory);
  std::string text = first.dump(2);
  WriteLevel(text);
  eng::Json second = ReadAndRide(engine, factory);
  fuzz::RequireEqual(first, second, "the exported level reads back as itself");
  Stage::clipboardSection.reset();
  return 0;
}
