// What the round's HUD costs a frame: a real round of the first stage in its fight, headless
// with every system a run of the program adds (AddSystems, null backends), with a finger held
// and moving on the touch surface (pointer routing every frame), some twenty coins of the
// award in the air (one launched every fourth frame, each flying 1.5 s), both health fills
// tweening (a health report every half second), a message replaying its intro every two
// seconds and thirty groups on the ball stack. The held finger throws a ball every throw period:
// the boss of this copy of the stage has health enough, and the stack balls enough, for the
// fight to last the whole run. The same round runs with its HUD, then with
// the HUD taken away, then with it built again; the two HUD phases are averaged against the
// bare one, so a drift of the machine over the run does not count as the HUD's.
//
//   frame_*_us    engine.RunFrame, the whole frame;
//   build_*_us    the UI's draw list (UiSystem::Build of every canvas);
//   raycast_*_us  the topmost UI target under the finger (what routing does per pointer).
// Goal: hud_adds_us (frame with the HUD minus frame without) under 100.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/backends.h"
#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/platform/folders.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/ui_system.h"
#include "src/boss/battle_manager.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/round_hud.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage_group_info.h"
#include "src/ui/wdg_collect_item.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Phase {
  double frame = 0, build = 0, raycast = 0, quads = 0, coins = 0;
  long long n = 0;
  void Add(const Phase& p) {
    frame += p.frame, build += p.build, raycast += p.raycast, quads += p.quads, coins += p.coins;
    n += p.n;
  }
  double Per(double v) const { return n ? v / double(n) : 0; }
};

class Listener : public eng::Component {};

class FightRound {
public:
  FightRound() {
    eng::Json level = eng::ParseJson(testsupport::ReadShipped("101.json"));
    level["bossInfo"]["hp"] = 1000;
    folders_.data.Write(Stage, level.dump());
    ConfDB::Reset();
    ConfDB::LoadConfigsAndSave();
    AddSystems(engine, OpenBackends(true), false);
    RegisterScenes(engine);
    G::isEditMode = false;
    G::stageFileName = Stage;
    engine.Boot("a_game");
    Frames(30);  // the boss is made
    GameContext& ctx = *GameContext::Instance;
    for (int g = 0; g < 30; ++g) {
      auto info = std::make_shared<StageGroupInfo>();
      info->MaxCount = info->CurrCount = 300;
      info->GroupNum = g;
      groups_.push_back(info);
      ctx.BallsManager->OnGroupCollected(*info);
    }
    ctx.PlayerModel->SetPos({0, 0, ctx.TripManager->FinishDist() - 1});
    auto* mover = dynamic_cast<PlayerMover*>(ctx.PlayerModel.Get());
    for (int i = 0; i < 1200 && !(mover && mover->isFrozen()); ++i) Frames(1);
    auto& listener = engine.scene().CreateObject("listener").AddComponent<Listener>();
    BroadCastMessage::Eve().OnGameOver.AddListener(&listener, [this](bool) { ++gameOvers; });
    engine.InjectInput([](eng::Input& in) { in.FingerDown(Finger, {270, 300}); });
    Frames(60);
  }
  ~FightRound() { G::stageFileName.clear(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  void RemoveHud() {
    for (const char* name : {"HUD", "AwardCanvas"})
      if (eng::SceneObject* o = engine.scene().Find(name)) engine.scene().DestroyImmediate(*o);
  }
  void BuildHud() {
    RoundHud::Build(engine.scene(), *engine.scene().Find("Canvas"));
    Frames(2);  // the new widgets start
  }

  // One frame of the steady fight, timed in its parts.
  Phase Step() {
    GameContext& ctx = *GameContext::Instance;
    long long f = frame_++;
    float x = 270 + float(f % 2 ? 3 : -3);
    engine.InjectInput([x](eng::Input& in) { in.FingerMove(Finger, {x, 300}); });
    if (auto* fly = engine.scene().FindFirst<Wdg_CollectItem>(); fly && f % 4 == 0)
      fly->Emmit([] {});
    if (f % 30 == 0)
      if (IBoss* boss = ctx.BattleManager->Boss()) {
        auto d = std::make_shared<BossRecieveDamage>();
        d->boss = boss;
        BroadCastMessage::Eve().OnBossRecieveDamage.FireEvent(d);
      }
    if (f % 120 == 0) ctx.TripManager->OnShowMessage("Finish him!", 3);

    Phase p;
    p.n = 1;
    auto t0 = Clock::now();
    engine.RunFrame();
    auto t1 = Clock::now();
    eng::ui::UiSystem::Build(engine.scene(), list_);
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(eng::ui::RaycastTop(engine.scene(), {x, 300}));
    auto t3 = Clock::now();
    p.frame = Us(t0, t1);
    p.build = Us(t1, t2);
    p.raycast = Us(t2, t3);
    p.quads = double(list_.vertices.size() / 4);
    if (eng::SceneObject* layer = engine.scene().Find("AwardCanvas"))
      for (eng::Transform* t : layer->transform().children())
        p.coins += t->sceneObject().name == "FlyingCoin";
    return p;
  }

  static constexpr int64_t Finger = 9;
  static constexpr const char* Stage = "9101.json";
  eng::Engine engine{std::make_unique<eng::FixedStepClock>(1.0 / 60.0)};
  int gameOvers = 0;

private:
  testsupport::ShippedFolders folders_;
  std::vector<std::shared_ptr<StageGroupInfo>> groups_;
  eng::DrawList2D list_;
  long long frame_ = 0;
};

void BM_HudFrame(benchmark::State& state) {
  eng::log::SetStderrEnabled(false);
  FightRound round;
  const long long perPhase = state.max_iterations / 3;
  Phase hud, bare;
  long long i = 0;
  for (auto _ : state) {
    if (i == perPhase) round.RemoveHud();
    if (i == 2 * perPhase) round.BuildHud();
    Phase p = round.Step();
    (i >= perPhase && i < 2 * perPhase ? bare : hud).Add(p);
    ++i;
  }
  state.counters["frame_hud_us"] = hud.Per(hud.frame);
  state.counters["frame_bare_us"] = bare.Per(bare.frame);
  state.counters["hud_adds_us"] = hud.Per(hud.frame) - bare.Per(bare.frame);
  state.counters["build_hud_us"] = hud.Per(hud.build);
  state.counters["build_bare_us"] = bare.Per(bare.build);
  state.counters["raycast_hud_us"] = hud.Per(hud.raycast);
  state.counters["raycast_bare_us"] = bare.Per(bare.raycast);
  state.counters["quads_hud"] = hud.Per(hud.quads);
  state.counters["quads_bare"] = bare.Per(bare.quads);
  state.counters["coins_in_air"] = hud.Per(hud.coins);
  // The fight went on through every phase: 0, or the phases are not the same frame.
  state.counters["game_overs"] = round.gameOvers;
}

}  // namespace

BENCHMARK(BM_HudFrame)->Iterations(15000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
