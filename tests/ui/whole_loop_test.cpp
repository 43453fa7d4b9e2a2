// The whole loop of play, headless, tapped through the UI event system as a player would:
// start-up (with a local server and without one) into the menu, play, a won round (the
// autoplay steers), the victory window, back to the menu, the stage grid showing the stage
// won, that stage picked and lost on purpose (the robot left to itself), the defeat
// window, the menu again; the save file then holds the runs and the coins of both rounds
// (the lost one's run from the record's next write).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/http/http_system.h"
#include "engine/platform/uri_opener.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/gameplay/coin_manager.h"
#include "src/gameplay/game_context.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage_manager.h"
#include "src/ui/wdg_stage_plate.h"
#include "src/ui/win_defeat.h"
#include "src/ui/win_factory.h"
#include "src/ui/win_select_stage.h"
#include "src/ui/win_start_scene.h"
#include "src/ui/win_victory.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/http_test_server.h"
#include "support/shipped_package.h"
#include "ui_tap.h"

namespace {

constexpr int SettleFrames = 60;
constexpr int RoundFrames = 9000;  // far longer than any shipped round

// The autoplay, switched on for a round to be won and off for one to be lost.
struct SwitchedAutoplay : eng::EngineSystem {
  AutoplayDriver driver;
  bool on = false;
  eng::SystemOrder order() const override { return driver.order(); }
  void OnPlatformEvents(eng::Engine& e) override {
    if (on) driver.OnPlatformEvents(e);
  }
  void OnSceneUnloading(eng::Engine& e, eng::Scene& s) override { driver.OnSceneUnloading(e, s); }
};

class WholeLoop : public EngineTest, public ::testing::WithParamInterface<bool> {
protected:
  testsupport::ShippedFolders folders;
  std::unique_ptr<testsupport::HttpTestServer> server;
  std::unique_ptr<testsupport::ScopedServerSettings> to;
  SwitchedAutoplay* autoplay = nullptr;

  WholeLoop() {
    testsupport::ResetGameStatics();
    Win_StartScene::viewHelloMsg = false;
    eng::AudioListener::SetVolume(1);
    if (GetParam()) {
      server = std::make_unique<testsupport::HttpTestServer>();
      ServeShipped();
    }
    to = std::make_unique<testsupport::ScopedServerSettings>(server.get());
    engine().AddSystem<eng::HttpSystem>();
    eng::ui::Install(engine());
    engine().AddSystem<eng::PhysicsWorld>();
    engine().AddSystem<eng::TweenSystem>();
    engine().AddSystem<eng::ParticleSimulation>();
    engine().AddSystem<eng::AudioSystem>();
    autoplay = &engine().AddSystem<SwitchedAutoplay>();
    RegisterScenes(engine());
    eng::UriOpener::Install(std::make_unique<eng::NullUriOpener>());
  }
  ~WholeLoop() override {
    Win_StartScene::viewHelloMsg = false;
    testsupport::ResetGameStatics();
  }

  // The server's copy of every shipped file.
  void ServeShipped() {
    std::vector<std::string> names = {"file_list.json"};
    for (const auto& name : eng::Json::parse(testsupport::ReadShipped("file_list.json")))
      names.push_back(name.get<std::string>());
    for (const std::string& name : names)
      server->Handle("/550/" + name, [body = testsupport::ReadShipped(name)](const auto&) {
        return testsupport::HttpReply{200, body};
      });
  }

  std::string Active() { return engine().scenes().activeName(); }
  Win_StartScene* Menu() { return scene().FindFirst<Win_StartScene>(); }
  IWindow* Shown() {
    WinFactory* f = scene().FindFirst<WinFactory>();
    return f ? f->currWin() : nullptr;
  }
  void Tap(const eng::Ref<eng::ui::Button>& b) {
    ASSERT_TRUE(b);
    uitest::Tap(engine(), b->sceneObject());
    Frames(SettleFrames);
  }
  // Frames until the round shows its result window.
  template <class W>
  W* PlayUntil() {
    for (int i = 0; i < RoundFrames && !Shown(); ++i) Frames(1);
    return dynamic_cast<W*>(Shown());
  }
  // A stage's result as the save file on disk holds it.
  std::optional<UserStatInfo::SMapRes> Saved(int64_t mapId) {
    eng::Json file = eng::Json::parse(folders.data.Read(ConfDB::SaveFileName));
    for (auto& r : file["map_result"])
      if (r["id"].get<int64_t>() == mapId) {
        UserStatInfo::SMapRes res;
        res.id = mapId;
        res.run_count = r["run_count"].get<int32_t>();
        res.max_coin = r["max_coin"].get<int32_t>();
        res.max_star = r["max_star"].get<int32_t>();
        res.is_complete = r["is_complete"].get<int32_t>();
        return res;
      }
    return std::nullopt;
  }
};

TEST_P(WholeLoop, LoaderMenuAWonRoundMenuALostRoundMenuWithBothInTheSave) {
  engine().Boot(SceneNames::Loader);
  // The refresh goes on between frames, as fast as the server answers (at most 10 s).
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Active() != SceneNames::Start && std::chrono::steady_clock::now() < until) Frames(1);
  Frames(SettleFrames);
  ASSERT_EQ(Active(), SceneNames::Start);
  ASSERT_NE(Menu(), nullptr);
  // With the server, start-up fetched the file list and every file on it from there.
  if (server) {
    EXPECT_GT(server->requests(), 1);
  }

  // The first round: the tutorial's stage, won.
  Tap(Menu()->tap2Play);
  ASSERT_EQ(Active(), SceneNames::Game);
  EXPECT_FALSE(G::isEditMode);
  const int64_t firstId = StageManager::stageID;
  const int32_t firstNum = StageManager::stageNUM;
  autoplay->on = true;
  auto* victory = PlayUntil<Win_Victory>();
  ASSERT_NE(victory, nullptr) << "the autoplay did not win";
  Frames(int(Win_Victory::CountUpTime * 60) + SettleFrames);
  const int32_t award = GameContext::Instance->CoinManager->PrintCount();
  const int32_t earned = GameContext::Instance->CoinManager->Stars();
  EXPECT_GT(award, 0);
  EXPECT_GE(earned, 1);
  Tap(victory->nextBtn);
  ASSERT_EQ(Active(), SceneNames::Start);
  ASSERT_NE(Menu(), nullptr);
  {
    const auto r = Saved(firstId);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->run_count, 1);
    EXPECT_EQ(r->is_complete, 1);
    EXPECT_EQ(r->max_coin, award);
    EXPECT_EQ(r->max_star, earned);
  }

  // The grid shows the stage won with its results; the stages after it are greyed.
  Tap(Menu()->levelSelect);
  auto* grid = dynamic_cast<Win_SelectStage*>(Shown());
  ASSERT_NE(grid, nullptr);
  Wdg_StagePlate* won = nullptr;
  int pickable = 0;
  for (eng::Transform* t : grid->gridPlateContainer->transform().children()) {
    auto* p = t->sceneObject().GetComponent<Wdg_StagePlate>();
    if (!p) continue;
    pickable += p->sceneObject().GetComponent<eng::ui::Button>()->IsInteractable() ? 1 : 0;
    if (p->mapNumber->text == std::to_string(firstNum)) won = p;
  }
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(pickable, 1) << "only the stage won";
  EXPECT_TRUE(won->sceneObject().GetComponent<eng::ui::Button>()->IsInteractable());
  EXPECT_EQ(won->coinText->text, std::to_string(award));
  EXPECT_EQ(won->runCountText->text, "1");
  int stars = 0;
  for (auto& star : won->starList) stars += star->activeSelf() ? 1 : 0;
  EXPECT_EQ(stars, earned) << "the stars the won round earned";

  // The second round: the stage won, picked from the grid and lost, the robot left to
  // itself until it crashes.
  uitest::Tap(engine(), won->sceneObject());
  Frames(2);
  ASSERT_EQ(Active(), SceneNames::Game);
  EXPECT_EQ(StageManager::stageID, firstId);
  EXPECT_FALSE(G::isEditMode);
  autoplay->on = false;
  auto* defeat = PlayUntil<Win_Defeat>();
  ASSERT_NE(defeat, nullptr) << "the robot left to itself did not crash";
  Frames(SettleFrames);
  Tap(defeat->restart);
  ASSERT_EQ(Active(), SceneNames::Start);
  ASSERT_NE(Menu(), nullptr);

  // The lost round's run is in the file at once; the win's completion, coins and stars stay.
  const auto after = Saved(firstId);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->run_count, 2);
  EXPECT_EQ(after->is_complete, 1);
  EXPECT_EQ(after->max_coin, award);
  EXPECT_EQ(after->max_star, earned);
}

INSTANTIATE_TEST_SUITE_P(StartUp, WholeLoop, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "LocalServer" : "NoServer"; });

}  // namespace
