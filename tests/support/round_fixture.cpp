/*
 * Open resets the process-wide game state, boots an empty scene, puts counting listeners in it and
 * only then loads the game scene, so the counts cover the round from its start. The input helpers
 * queue a finger event and step a frame, so a test steers through the engine's input and not by
 * setting positions. Open must come before any helper that uses ctx().
 */
#include "support/round_fixture.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/tween_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/object/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/folders.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "src/boss/battle_manager.h"
#include "src/boss/boss_ring_model.h"
#include "src/boss/ring_rotator.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage.h"
#include "src/stage/stage_group_info.h"
#include "src/stage/stage_manager.h"

namespace {
// A listener that lives across scene switches, so the counts see every round's events.
class Counter : public eng::Component {};
}  // namespace

RoundTest::RoundTest() {
  engine().AddSystem<eng::ui::EventSystem>();
  engine().AddSystem<eng::PhysicsWorld>();
  engine().AddSystem<eng::TweenSystem>();
  engine().AddSystem<eng::ParticleSimulation>();
  engine().AddSystem<eng::AudioSystem>();
  RegisterScenes(engine());
}

// Edit mode goes back to true whatever Open was given. The package folder that Open set is put
// back after this body, when the folders member is destroyed.
RoundTest::~RoundTest() {
  G::isPause = false;
  G::isEditMode = true;
  G::stageFileName.clear();
}

void RoundTest::Open(const std::string& stageFile, bool edit) {
  // The shipped files, as a first run copies them.
  const char* pkg = std::getenv("MONOWHEEL_PACKAGE_DIR");
  packageDir = pkg ? pkg : MONOWHEEL_BUILD_DIR "/bin/package";
  // Only files at the top level are copied; sub-folders stay in the package.
  for (auto& e : std::filesystem::directory_iterator(packageDir))
    if (e.is_regular_file())
      std::filesystem::copy_file(e.path(), folders.data.path() + e.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
  // The real package for the sound clips; the data folder stays the test's own.
  eng::Folders::SetPackageDir(packageDir + "/");
  eng::AudioClip::ClearCache();
  ConfDB::Reset();
  // A fresh save record, as the first run writes it.
  ConfDB::stat = UserStatInfo{};
  ConfDB::SaveStat(false);
  G::isEditMode = edit;
  G::isPause = false;
  G::stageFileName = stageFile;
  // stoll reads the leading digits, so "550.json" gives 550; a name that does not start with a
  // number throws.
  StageManager::stageID = std::stoll(stageFile);
  StageManager::stageNUM = 1;
  BootEmpty("before");
  listener_ = &scene().CreateObject("listener");
  scene().DontDestroyOnLoad(*listener_);
  auto& c = listener_->AddComponent<Counter>();
  auto& eve = BroadCastMessage::Eve();
  eve.OnGameOver.AddListener(&c, [this](bool win) { ++(win ? gameOverTrue : gameOverFalse); });
  eve.OnPlayerFinished.AddListener(&c, [this](EmtyDataPtr) { ++finished; });
  eve.OnPlayerStopped2Fight.AddListener(&c, [this](EmtyDataPtr) { ++stopped; });
  eve.OnPlayerImpact.AddListener(&c, [this](EmtyDataPtr) { ++impacts; });
  engine().scenes().Load("a_game");
  Frames(2);  // the switch, then every Start
  ASSERT_NE(GameContext::Instance, nullptr);
}

void RoundTest::Press() {
  fingerX_ = float(engine().screen().width) * 0.5f;
  float y = float(engine().screen().height) * 0.4f;
  float x = fingerX_;
  engine().InjectInput([=](eng::Input& in) { in.FingerDown(42, {x, y}); });
  Frames(1);
  down_ = true;
}

void RoundTest::Release() {
  float x = fingerX_, y = float(engine().screen().height) * 0.4f;
  engine().InjectInput([=](eng::Input& in) { in.FingerUp(42, {x, y}); });
  Frames(1);
  down_ = false;
}

void RoundTest::SteerTowards(float x) {
  if (!down_) Press();
  auto* mover = dynamic_cast<PlayerMover*>(ctx().PlayerModel.Get());
  float w = float(engine().screen().width);
  float err = x - PlayerX();
  // A finger speed that gives about 5 units per second of sideways speed per unit of error.
  float v = std::clamp(err * 5.0f, -8.0f, 8.0f);
  // An error under 0.03 holds the finger still. Otherwise the speed becomes pixels for this frame:
  // an error of 1 gives v = 5, which at mul 10 on a screen 1000 wide is 500 pixels. An error of 3
  // would give 15 and is held to 8.
  float d = std::abs(err) < 0.03f ? 0.0f : v / mover->mul * w;
  float next = fingerX_ + d;
  // Near a side the finger is lifted and put down again in the middle, which costs two more
  // frames. At width 1000, a finger at 900 with d = 100 would reach 1000, past 980, so it restarts
  // at 500 and moves to 600.
  if (next < 20 || next > w - 20) {
    Release();
    Press();
    next = fingerX_ + d;
  }
  fingerX_ = next;
  float y = float(engine().screen().height) * 0.4f;
  engine().InjectInput([=](eng::Input& in) { in.FingerMove(42, {next, y}); });
  Frames(1);
}

void RoundTest::Tap() {
  Press();
  Release();
}

BossRingModel* RoundTest::Boss() {
  BattleManager* b = ctx().BattleManager.Get();
  return b ? dynamic_cast<BossRingModel*>(b->Boss()) : nullptr;
}

// The group is passed on by reference, so givenGroups keeps it alive; the returned reference holds
// as long as its entry there.
StageGroupInfo& RoundTest::GiveBalls(int n, int groupNum) {
  auto g = std::make_shared<StageGroupInfo>();
  g->MaxCount = g->CurrCount = n;
  g->GroupNum = groupNum;
  givenGroups.push_back(g);
  ctx().BallsManager->OnGroupCollected(*g);
  return *g;
}

void RoundTest::ReachTheStop() {
  ctx().PlayerModel->SetPos({0, 0, ctx().TripManager->FinishDist() - 1});
  // Waits at most 600 frames, 10 seconds of round time. The counter is not reset here, so this
  // serves the first stop of a test.
  for (int i = 0; i < 600 && stopped == 0; ++i) Frames(1);
  ASSERT_EQ(stopped, 1);
}

// The boss must exist already. Inactive rings are removed too.
void RoundTest::StripArmour() {
  for (RingRotator* r : Boss()->sceneObject().GetComponentsInChildren<RingRotator>(true))
    scene().Destroy(r->sceneObject());
  Frames(1);
}

float RoundTest::PlayerX() { return ctx().PlayerModel->position().x; }
float RoundTest::PlayerZ() { return ctx().PlayerModel->position().z; }

std::vector<glm::vec3> RoundTest::ItemsOfType(const std::string& type) {
  std::vector<glm::vec3> out;
  const Stage& s = *ctx().CurrStage;
  // Sections 0 to 1023 are searched; items without a config are skipped.
  for (int i = 0; i < 1024; ++i)
    for (const auto& h : s.section(i).ItemList)
      if (h->cfg && h->cfg->item_type == type) out.push_back(h->pos);
  return out;
}
