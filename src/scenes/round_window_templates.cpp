/*
 * Builds the object trees of the four result windows and of the pause overlay, and hands each
 * window component pointers to the widgets it drives. A window builder makes its root, adds the
 * component, lays the veil and the panel, then stores widgets in the component's fields, so a
 * widget dropped from the tree must also leave its field. Register puts the four builders in the
 * template registry by name. BuildPauseOverlay stays out of the registry, since it needs the live
 * window factory, and is called directly with it.
 */
#include "src/scenes/round_window_templates.h"

#include <string>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/intro_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "src/config/locale.h"
#include "src/scenes/window_parts.h"
#include "src/stage/stage_manager.h"
#include "src/ui/pause_overlay.h"
#include "src/ui/win_buy_bullet.h"
#include "src/ui/win_defeat.h"
#include "src/ui/win_factory.h"
#include "src/ui/win_pop_impact.h"
#include "src/ui/win_victory.h"

namespace RoundWindowTemplates {
namespace {

using eng::SceneObject;
using namespace WindowParts;

// Shared by the four windows; the pause overlay passes its own, slightly darker 0.55.
constexpr float VeilOpacity = 0.5f;
constexpr glm::vec2 ButtonSize{600, 190};
constexpr float PanelWidth = 860;
constexpr eng::Color Muted{0.45f, 0.50f, 0.62f, 1};

// "Level 3"; a round opened without a stage number (from the editor) has no such line.
void LevelLine(eng::Scene& scene, SceneObject& panel, glm::vec2 pos) {
  // Zero and negative numbers both count as no stage. The other widgets sit at fixed positions, so
  // skipping the line leaves a gap and moves nothing.
  if (StageManager::stageNUM <= 0) return;
  Label(scene, panel, "Level", Locale::Get("level") + " " + std::to_string(StageManager::stageNUM),
        pos, {760, 90}, 56, Ink);
}

// A row of three stars above a panel, the middle one larger and higher, each popping in
// a moment after the one before.
std::vector<eng::Ref<eng::ui::Image>> Stars(eng::Scene& scene, SceneObject& parent, glm::vec2 at,
                                            const char* sprite) {
  // Offsets from the row's anchor: with the victory window's {0, 620} the stars land at (-230,
  // 580), (0, 620) and (230, 580).
  const glm::vec2 offsets[] = {{-230, -40}, {0, 0}, {230, -40}};
  const float sizes[] = {190, 250, 190};
  std::vector<eng::Ref<eng::ui::Image>> out;
  for (int i = 0; i < 3; ++i) {
    SceneObject& star = Icon(scene, parent, "Star", sprite, at + offsets[i], {sizes[i], sizes[i]});
    // The images are collected left to right, so an index in the returned list matches the star's
    // place in the row.
    out.emplace_back(star.GetComponent<eng::ui::Image>());
    // Tilts the row like a fan: 12, 0 and -12 degrees from left to right.
    star.transform().SetLocalEulerAngles({0, 0, float(1 - i) * 12.0f});
    auto& pop = star.AddComponent<eng::ui::IntroAnimation>();
    // Delays come to 0.3, 0.42 and 0.54; with a duration of 0.3 each star starts before the
    // previous one has settled, and the last is done at 0.84.
    pop.delay = 0.3f + 0.12f * float(i);
    pop.duration = 0.3f;
    pop.fromScale = {0.2f, 0.2f, 1.0f};
  }
  return out;
}

// The stars are built full, and the component receives both their images and the empty sprite,
// which is what it needs to show a lower score. The reward starts as "0" and is reached later
// through coinAward.
SceneObject& BuildVictory(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = Root(scene, parent, Victory);
  auto& win = root.AddComponent<Win_Victory>();
  Dim(scene, root, VeilOpacity);
  SceneObject& panel = Panel(scene, root, {0, -80}, {PanelWidth, 860});
  win.stars = Stars(scene, panel, {0, 620}, "star");
  win.emptyStar = eng::FindSprite(Sprite("star_empty"));
  Ribbon(scene, panel, Gold, Locale::Get("level_complete"));
  LevelLine(scene, panel, {0, 250});
  Label(scene, panel, "RewardCaption", Locale::Get("reward"), {0, 150}, {760, 80}, 50, Muted);
  Icon(scene, panel, "Coin", "coin", {-150, 20}, {170, 170});
  eng::ui::Text& award = Label(scene, panel, "CoinAward", "0", {100, 20}, {320, 160}, 120, Ink);
  // Left alignment keeps the number next to the coin however many digits it has: the coin ends at
  // x = -65 and the text box begins at -60.
  award.alignH = eng::TextAlignH::Left;
  win.coinAward = &award;
  win.nextBtn = &TextButton(scene, panel, "NextButton", Locale::Get("next"), {0, -260}, ButtonSize);
  return root;
}

SceneObject& BuildDefeat(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = Root(scene, parent, Defeat);
  auto& win = root.AddComponent<Win_Defeat>();
  Dim(scene, root, VeilOpacity);
  SceneObject& panel = Panel(scene, root, {0, -80}, {PanelWidth, 820});
  // The returned images are dropped on purpose: a defeat shows three empty stars and its component
  // has no need to change them.
  Stars(scene, panel, {0, 600}, "star_empty");
  Ribbon(scene, panel, Red, Locale::Get("level_failed"));
  LevelLine(scene, panel, {0, 230});
  Label(scene, panel, "Hint", Locale::Get("defeat_hint"), {0, 80}, {720, 160}, 46, Muted);
  // Narrower than ButtonSize to leave room for the round button: this one spans x from -355 to 165
  // and the next one from 175 to 365, so the pair fits the 860-wide panel with a gap of 10.
  win.restart = &TextButton(scene, panel, "RestartButton", Locale::Get("repeat"), {-95, -230},
                            {520, 190}, "restart");
  win.next = &RoundButton(scene, panel, "NextButton", "arrow_right", {270, -225}, 190);
  return root;
}

SceneObject& BuildPopImpact(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = Root(scene, parent, PopImpact);
  auto& win = root.AddComponent<Win_PopImpact>();
  // The veil itself is the area around the window.
  SceneObject& around = Dim(scene, root, VeilOpacity);
  // Putting the button on the veil object makes a tap beside the panel a separate input from the
  // three buttons on the panel.
  win.btnOutArea = &around.AddComponent<eng::ui::Button>();
  SceneObject& panel = Panel(scene, root, {0, -40}, {PanelWidth, 920});
  Ribbon(scene, panel, Orange, Locale::Get("impact_title"));
  // Kept as a reference because the video mark and the counter become children of this button,
  // with positions measured from its centre, and so move with it.
  eng::ui::Button& cont =
      TextButton(scene, panel, "ContinueButton", Locale::Get("continue"), {0, 130}, ButtonSize);
  win.btnContinue = &cont;
  // The rewarded video's mark and the countdown sit on the button's right end.
  SceneObject& video = Icon(scene, cont.sceneObject(), "VideoIcon", "btn_round",
                            {ButtonSize.x * 0.5f - 20, ButtonSize.y * 0.5f - 20}, {110, 110});
  Icon(scene, video, "Glyph", "icon_play", {0, 4}, {62, 62});
  win.imgRewardVideoIco = &video;
  // With a 600-wide button the x works out to -230, so the counter spans -280 to -180, inside the
  // button's left edge. Its text is empty until written through contCounter.
  win.contCounter = &Label(scene, cont.sceneObject(), "Counter", "", {-ButtonSize.x * 0.5f + 70, 6},
                           {100, 100}, 64, White);
  win.btnRepeat = &TextButton(scene, panel, "RepeatButton", Locale::Get("repeat"), {0, -80},
                              ButtonSize, "restart");
  win.btnMainMenu = &TextButton(scene, panel, "MainMenuButton", Locale::Get("main_menu"), {0, -290},
                                ButtonSize, "menu");
  return root;
}

SceneObject& BuildBuyBullet(eng::Scene& scene, SceneObject* parent) {
  SceneObject& root = Root(scene, parent, BuyBullet);
  auto& win = root.AddComponent<Win_BuyBullet>();
  Dim(scene, root, VeilOpacity);
  SceneObject& panel = Panel(scene, root, {0, -20}, {PanelWidth, 860});
  Ribbon(scene, panel, Sky, Locale::Get("get_bullets"));
  // A heap of the four ball colours.
  const glm::vec2 heap[] = {{-210, 40}, {-80, 70}, {-150, 150}, {-20, 170}};
  // The index picks both the sprite, "ball_0" to "ball_3", and its place in the heap, so the two
  // counts must stay equal.
  for (int i = 0; i < 4; ++i)
    Icon(scene, panel, "Ball", "ball_" + std::to_string(i), heap[i], {150, 150});
  eng::ui::Text& count = Label(scene, panel, "BulletCount", "+0", {200, 100}, {360, 180}, 120, Ink);
  win.bulletCount = &count;
  win.buy = &TextButton(scene, panel, "BuyButton", Locale::Get("watch_video"), {0, -230},
                        {640, 190}, "play");
  return root;
}

}  // namespace

void Register() {
  const std::pair<const char*, eng::Templates::Builder> all[] = {{Victory, BuildVictory},
                                                                 {Defeat, BuildDefeat},
                                                                 {PopImpact, BuildPopImpact},
                                                                 {BuyBullet, BuildBuyBullet}};
  // A name already present is skipped, so calling Register again for a later round keeps the first
  // builder. The same constants name the window roots and fill the factory's window list.
  for (const auto& [name, build] : all)
    if (!eng::Templates::Has(name)) eng::Templates::Register(name, build);
}

// The PauseOverlay component sits on the canvas object, while the veil and box hang under the
// separate "Overlay" child. Only that child is switched on and off, so the component's own object
// stays active while the overlay is hidden.
SceneObject& BuildPauseOverlay(eng::Scene& scene, WinFactory& windows) {
  SceneObject& canvasObj = scene.CreateObject("PauseCanvas");
  canvasObj.AddComponent<eng::ui::Canvas>().sortingOrder = PauseCanvasOrder;
  canvasObj.AddComponent<eng::ui::RectTransform>().Stretch();
  auto& pause = canvasObj.AddComponent<PauseOverlay>();
  SceneObject& overlay = Root(scene, &canvasObj, "Overlay");
  Dim(scene, overlay, 0.55f);
  SceneObject& box = Root(scene, &overlay, "Box");
  // Animating the box rather than the overlay makes the title, button and label pop as one, while
  // the veil stays out of the scaling.
  auto& pop = box.AddComponent<eng::ui::IntroAnimation>();
  pop.duration = 0.3f;
  OutlinedLabel(scene, box, "Title", Locale::Get("paused"), {0, 260}, {1000, 200}, 130, White);
  eng::ui::Button& resume = RoundButton(scene, box, "ResumeButton", "play", {0, -20}, 300);
  OutlinedLabel(scene, box, "ResumeLabel", Locale::Get("resume"), {0, -240}, {800, 120}, 72, White);
  pause.overlay = &overlay;
  pause.resume = &resume;
  pause.windows = &windows;
  // Hidden once the whole tree is built and wired, so a round begins unpaused.
  overlay.SetActive(false);
  return canvasObj;
}

}  // namespace RoundWindowTemplates
