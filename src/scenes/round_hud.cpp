// The round's HUD, laid out for a portrait phone (canvas units, 1080 wide): the progress bar
// with the stage number and the player's coins along the top, the boss's health under it,
// the message panel in the upper third, the ball stack up the left side with the next ball
// and the ball count at its foot, the tutorial's drag hint low in the middle, and the coin
// award's counter at the top, where the progress bar was.
#include "src/scenes/round_hud.h"

#include <string>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/intro_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text.h"
#include "src/config/locale.h"
#include "src/gameplay/coin_manager.h"
#include "src/scenes/hud_parts.h"
#include "src/ui/finger_h_loop_move.h"
#include "src/ui/game_hud.h"
#include "src/ui/wdg_ball_stack.h"
#include "src/ui/wdg_boss_health_bar.h"
#include "src/ui/wdg_bullet_stack.h"
#include "src/ui/wdg_coin_count.h"
#include "src/ui/wdg_coin_info.h"
#include "src/ui/wdg_collect_item.h"
#include "src/ui/wdg_stage_progress.h"
#include "src/ui/wdg_tutor_button.h"
#include "src/ui/wdg_tutor_finger.h"

namespace RoundHud {
namespace {

using eng::SceneObject;
using HudParts::Box;
using HudParts::Label;
using HudParts::Picture;

constexpr glm::vec2 Top{0.5f, 1}, TopRight{1, 1}, BottomLeft{0, 0}, Centre{0.5f, 0.5f},
    Left{0, 0.5f};
constexpr glm::vec2 LeftPivot{0, 0.5f}, BottomPivot{0.5f, 0};

constexpr eng::Color Green{0.47f, 0.91f, 0.35f, 1};
constexpr eng::Color HealthRed{1.0f, 0.27f, 0.30f, 1};
constexpr eng::Color HealthLoss{1.0f, 0.93f, 0.62f, 1};
constexpr eng::Color BossPurple{0.70f, 0.42f, 1.0f, 1};
constexpr eng::Color Gold{1.0f, 0.84f, 0.25f, 1};
// Height of the ball count's bar per ball a coin group.
constexpr float GaugeUnit = 80;

// The stack's icons are half their shown size: they pop up to twice it.
constexpr float StackIcon = 46;
constexpr float CoinIcon = 96;

// Rises past its end and settles: a pop.
eng::AnimationCurve PopCurve() {
  eng::AnimationCurve c;
  c.AddKey({0, 0, 0, 4});
  c.AddKey({0.6f, 1.18f, 0, 0});
  c.AddKey({1, 1, 0, 0});
  return c;
}

std::string BallSprite(int colorNum) { return "ball_" + std::to_string(colorNum); }

void RegisterTemplates() {
  for (int c = 0; c < 4; ++c)
    eng::Templates::Register(BallIconPrefix + std::to_string(c),
                             [c](eng::Scene& s, SceneObject* parent) -> SceneObject& {
                               SceneObject& o = s.CreateObject("BallIcon", parent);
                               o.AddComponent<eng::ui::RectTransform>().sizeDelta =
                                   glm::vec2(StackIcon);
                               Picture(o, BallSprite(c));
                               return o;
                             });
  eng::Templates::Register(FlyingCoin, [](eng::Scene& s, SceneObject* parent) -> SceneObject& {
    SceneObject& o = s.CreateObject("FlyingCoin", parent);
    o.AddComponent<eng::ui::RectTransform>().sizeDelta = glm::vec2(CoinIcon);
    Picture(o, "coin");
    return o;
  });
}

// A bar's fill: anchored at the track's left edge, scaled along x from there.
SceneObject& Fill(eng::Scene& s, SceneObject& track, const char* name, glm::vec2 size,
                  eng::Color tint) {
  SceneObject& o = Box(s, track, name, Left, {8, 2}, size, LeftPivot);
  Picture(o, "bar_fill", tint, true);
  return o;
}

void BuildProgress(eng::Scene& s, GameHUD& hud) {
  SceneObject& root = Box(s, hud.sceneObject(), "StageProgress", Top, {-30, -120}, {600, 120});
  auto& w = root.AddComponent<Wdg_StageProgress>();
  SceneObject& track = Box(s, root, "Track", Centre, {40, 0}, {500, 60});
  Picture(track, "bar_frame", HudParts::White, true);
  w.fill = &Fill(s, track, "Fill", {484, 44}, Green);
  Picture(Box(s, root, "Goal", {1, 0.5f}, {-6, 4}, {86, 86}), "star");
  SceneObject& badge = Box(s, root, "Badge", Left, {60, 0}, {120, 120});
  Picture(badge, "btn_round");
  w.stageNum = &Label(s, badge, "StageNum", Centre, {0, 8}, {110, 90}, "", 60);
  Label(s, badge, "Level", Centre, {0, -62}, {200, 40}, Locale::Get("level"), 30);
}

void BuildBossBar(eng::Scene& s, GameHUD& hud) {
  SceneObject& root = Box(s, hud.sceneObject(), "BossHealthBar", Top, {0, -265}, {640, 90});
  auto& group = root.AddComponent<eng::ui::CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  SceneObject& track = Box(s, root, "Track", Centre, {40, 0}, {540, 58});
  Picture(track, "bar_frame", HudParts::White, true);
  SceneObject& back = Fill(s, track, "FillDelay", {524, 42}, HealthLoss);
  SceneObject& front = Fill(s, track, "Fill", {524, 42}, HealthRed);
  Label(s, track, "Name", Centre, {0, 2}, {400, 50}, Locale::Get("boss"), 36);
  Picture(Box(s, root, "Face", Left, {45, 0}, {96, 96}), "ball_white", BossPurple);
  auto& w = root.AddComponent<Wdg_BossHealthBar>();
  w.fill = &front;
  w.fillDelay = &back;
  w.canvas = &group;
}

void BuildMessage(eng::Scene& s, GameHUD& hud) {
  SceneObject& panel = Box(s, hud.sceneObject(), "MsgPanel", Top, {0, -560}, {940, 200});
  Picture(panel, "panel", HudParts::Plate, true);
  panel.AddComponent<eng::ui::IntroAnimation>();
  auto& text = Label(s, panel, "Msg", Centre, {0, 2}, {860, 180}, "", 58);
  text.wrap = true;
  hud.textPanel = &panel;
  hud.textMsg = &text;
  panel.SetActive(false);
}

void BuildBalls(eng::Scene& s, GameHUD& hud) {
  SceneObject& hudObj = hud.sceneObject();
  // The count at the foot of the column, the next ball above it, the stack above that.
  SceneObject& count = Box(s, hudObj, "BallCount", BottomLeft, {150, 170}, {230, 110});
  Picture(count, "panel", HudParts::Plate, true);
  Picture(Box(s, count, "Ball", Left, {52, 0}, {76, 76}), "ball_white");
  auto& bullets = count.AddComponent<Wdg_BulletStack>();
  bullets.coinCount = &Label(s, count, "BallCountText", Centre, {34, 2}, {140, 90}, "0", 58);
  bullets.canvas = &count.AddComponent<eng::ui::CanvasGroup>();
  bullets.canvas->blocksRaycasts = false;
  bullets.popUpCurve = PopCurve();
  auto& pulse = count.AddComponent<eng::ui::IntroAnimation>();
  pulse.fromScale = {1.35f, 1.35f, 1};
  pulse.fromAlpha = 0.4f;

  // A slot up the screen's edge that the bar fills, one unit of height per ball a group.
  SceneObject& slot =
      Box(s, hudObj, "CountSlot", BottomLeft, {46, 250}, {44, GaugeUnit * 7 + 16}, BottomPivot);
  Picture(slot, "panel", HudParts::Plate, true);
  SceneObject& tube = Box(s, slot, "CountBar", {0.5f, 0}, {0, 8}, {26, GaugeUnit}, BottomPivot);
  Picture(tube, "bar_fill", Gold, true);
  bullets.coinBar = &tube;

  SceneObject& next = Box(s, hudObj, "NextBall", BottomLeft, {150, 320}, {140, 140});
  auto& nextImg = Picture(next, BallSprite(0));

  SceneObject& column =
      Box(s, hudObj, "BallStack", BottomLeft, {150, 400}, {140, 980}, BottomPivot);
  auto& layout = column.AddComponent<eng::ui::StackLayout>();
  layout.spacing = 20;
  layout.padding = StackIcon * 0.5f;
  auto& stack = column.AddComponent<Wdg_BallStack>();
  for (int c = 0; c < 4; ++c)
    stack.ball.push_back(
        {BallIconPrefix + std::to_string(c), eng::FindSprite(HudParts::Sprite(BallSprite(c)))});
  stack.cvPopUp = PopCurve();
  stack.currBallShot = &nextImg;
}

void BuildCoinInfo(eng::Scene& s, GameHUD& hud) {
  SceneObject& info = Box(s, hud.sceneObject(), "CoinInfo", TopRight, {-130, -120}, {220, 96});
  Picture(info, "panel", HudParts::Plate, true);
  Picture(Box(s, info, "Coin", Left, {44, 0}, {72, 72}), "coin");
  info.AddComponent<Wdg_CoinInfo>().coinCount =
      &Label(s, info, "Total", Centre, {30, 2}, {150, 80}, "0", 44, Gold);
}

// The award runs while the victory window opens, so its counter and coins have a canvas of
// their own drawn over the windows: the coins fly out of the window up to the counter.
void BuildAward(eng::Scene& s) {
  SceneObject& layer = s.CreateObject("AwardCanvas");
  layer.AddComponent<eng::ui::Canvas>().sortingOrder = AwardCanvasOrder;
  layer.AddComponent<eng::ui::RectTransform>().Stretch();

  // The counter takes the progress bar's place; the coins spring from mid-screen.
  SceneObject& counter = Box(s, layer, "CoinCount", Top, {0, -130}, {420, 140});
  Picture(counter, "panel", HudParts::Plate, true);
  SceneObject& goal = Box(s, counter, "Coin", Left, {75, 0}, {110, 110});
  Picture(goal, "coin");
  auto& intro = counter.AddComponent<eng::ui::IntroAnimation>();
  intro.fromScale = {0.4f, 0.4f, 1};
  auto& award = counter.AddComponent<Wdg_CoinCount>();
  award.coinCount = &Label(s, counter, "CoinCountText", Centre, {50, 2}, {280, 120}, "0", 78, Gold);

  SceneObject& from = Box(s, layer, "CoinSpring", {0.5f, 0.55f}, {0, 0}, {10, 10});
  auto& collect =
      Box(s, layer, "CollectItem", Centre, {0, 0}, {10, 10}).AddComponent<Wdg_CollectItem>();
  collect.itemIcon = FlyingCoin;
  collect.start = &from;
  collect.goal = &goal;

  // The award finds its counter and coins here; without a coin manager there is no award.
  if (CoinManager* coins = s.FindFirst<CoinManager>()) {
    eng::Ref<Wdg_CoinCount> c(award);
    eng::Ref<Wdg_CollectItem> fly(collect);
    coins->OnCounterAdd += [c](int32_t v) {
      if (c) c->OnChangeCoin(v);
    };
    coins->OnCounterShow += [c](bool on) {
      if (c) c->sceneObject().SetActive(on);
    };
    coins->launchCoin = [fly](eng::Delegate<void()> landed) {
      if (fly) fly->Emmit([landed] { landed(); });
    };
  }
}

void BuildTutor(eng::Scene& s, GameHUD& hud) {
  SceneObject& root = Box(s, hud.sceneObject(), "Tutor", {0.5f, 0}, {0, 520}, {900, 420});
  auto& group = root.AddComponent<eng::ui::CanvasGroup>();
  group.blocksRaycasts = false;
  root.AddComponent<Wdg_TutorButton>().canvas = &group;
  SceneObject& hint = Box(s, root, "TutorHint", Top, {0, -60}, {860, 120});
  Picture(hint, "panel", HudParts::Plate, true);
  Label(s, hint, "Text", Centre, {0, 2}, {820, 110}, Locale::Get("tutor_steer"), 54);
  for (float side : {-1.0f, 1.0f})
    Picture(
        Box(s, root, side < 0 ? "ArrowLeft" : "ArrowRight", Centre, {side * 230, -40}, {110, 110}),
        side < 0 ? "icon_arrow_left" : "icon_arrow_right");
  // The hand's box swings; the picture inside it points at the track between the arrows.
  SceneObject& finger = Box(s, root, "TutorFinger", Centre, {0, -90}, {150, 180});
  finger.AddComponent<FingerHLoopMove>();
  finger.AddComponent<Wdg_TutorFinger>();
  Picture(Box(s, finger, "TutorHand", Centre, {0, 0}, {136, 164}), "hand");
}

}  // namespace

void Build(eng::Scene& scene, eng::SceneObject& canvas) {
  RegisterTemplates();
  SceneObject& root = scene.CreateObject("HUD", &canvas);
  root.AddComponent<eng::ui::RectTransform>().Stretch();
  auto& hud = root.AddComponent<GameHUD>();
  // Back to front: the hint under everything, the message over everything of the round.
  BuildTutor(scene, hud);
  BuildBalls(scene, hud);
  BuildProgress(scene, hud);
  BuildCoinInfo(scene, hud);
  BuildBossBar(scene, hud);
  BuildMessage(scene, hud);
  BuildAward(scene);
}

}  // namespace RoundHud
