// The round scene. Sections: sky, light and camera rig; the player (mover, thrower, view,
// trail); the road manager and the item factory; the touch surface and its buttons; the
// round context with its managers and the fight's referee and boss factory, made from the
// parts above.
#include "src/scenes/game_scene.h"

#include <memory>
#include <string>

#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/boss/battle_manager.h"
#include "src/boss/boss_factory.h"
#include "src/boss/player_fight.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/button_press_input.h"
#include "src/gameplay/camera_aim.h"
#include "src/gameplay/camera_jitter.h"
#include "src/gameplay/coin_manager.h"
#include "src/gameplay/follow_player_model.h"
#include "src/gameplay/fx_manager.h"
#include "src/gameplay/game.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/game_pad.h"
#include "src/gameplay/player_model.h"
#include "src/gameplay/player_mover.h"
#include "src/gameplay/player_view.h"
#include "src/gameplay/road_manager.h"
#include "src/gameplay/round_sounds.h"
#include "src/gameplay/trip_manager.h"
#include "src/scenes/boss_shapes.h"
#include "src/scenes/boss_templates.h"
#include "src/scenes/item_templates.h"
#include "src/scenes/robot_poses.h"
#include "src/scenes/robot_template.h"
#include "src/scenes/round_hud.h"
#include "src/scenes/round_templates.h"
#include "src/scenes/round_windows.h"
#include "src/scenes/sound_templates.h"
#include "src/stage/item_factory.h"

namespace {

using eng::Color;

// Camera: behind and above the robot, looking down the road. It follows a point at the
// robot's middle, which the closing shot looks at: the wreck around it on the road, or the
// dancing robot whole. The offsets are subtracted from that point.
constexpr float CamTargetHeight = 1.0f;
constexpr glm::vec3 CamOffset{0, -5.0f, 9.0f};
constexpr glm::vec3 CamAngles{24, 0, 0};
constexpr glm::vec3 CamFightOffset{0, -4.5f, 12.0f};
constexpr glm::vec3 CamFightAngles{14, 0, 0};
// After a crash: from high behind and a little to the right, over the block and far enough
// for the pieces scattered round it on a narrow screen; the drift from the ride's view keeps
// the wreck in sight.
constexpr glm::vec3 CamClosingOffset{-1.5f, -9.0f, 7.0f};
// After a win: in front of the robot and to its right, where the dance faces; the way
// there from the fight's view passes wide of the robot.
constexpr glm::vec3 CamVictoryOffset{-5.0f, -1.0f, -5.0f};
constexpr float CamFov = 60;
constexpr float CamSideWeight = 5;
constexpr float CamSideRadius = 3;
constexpr float CamForwardWeight = 0.6f;

constexpr Color SkyTop{0.16f, 0.42f, 0.92f, 1};
constexpr Color SkyHorizon{0.78f, 0.90f, 1.00f, 1};

void BuildCamera(eng::Scene& scene, eng::SceneObject& player) {
  eng::SceneObject& target = scene.CreateObject("CameraTarget", &player);
  target.transform().localPosition = {0, CamTargetHeight, 0};
  eng::SceneObject& rig = scene.CreateObject("CameraRig");
  rig.transform().SetPosition(target.transform().localPosition - CamOffset);
  auto& aim = rig.AddComponent<CameraAim>();
  aim.locator = &target;
  aim.startPos = CamOffset;
  aim.startRot = CamAngles;
  aim.startPosFight = CamFightOffset;
  aim.startRotFight = CamFightAngles;
  aim.startPosB = CamClosingOffset;
  aim.startPosBVictory = CamVictoryOffset;
  aim.XFollowWeight = CamSideWeight;
  aim.XFollowRad = CamSideRadius;
  aim.ZFollowWeight = CamForwardWeight;

  eng::SceneObject& inner = scene.CreateObject("Main Camera", &rig);
  inner.tag = "MainCamera";
  auto& cam = inner.AddComponent<eng::Camera>();
  cam.fieldOfView = CamFov;
  cam.clear = eng::CameraClear::Sky;
  cam.skyTop = SkyTop;
  cam.skyHorizon = SkyHorizon;
  cam.fog = true;
  cam.fogStart = 45;
  cam.fogEnd = 140;
  inner.AddComponent<CameraJitter>();

  eng::SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetLocalEulerAngles({50, -35, 0});
  auto& light = sun.AddComponent<eng::Light>();
  light.color = {1.0f, 0.97f, 0.92f, 1};
  light.ambient = {0.45f, 0.47f, 0.56f, 1};
}

// A soft glowing streak behind the wheel.
void BuildTrail(eng::Scene& scene, eng::SceneObject& view) {
  eng::SceneObject& trail = scene.CreateObject("Trail", &view);
  trail.transform().localPosition = {0, 0.15f, -0.35f};
  trail.transform().SetLocalEulerAngles({0, 180, 0});
  auto& ps = trail.AddComponent<eng::ParticleSystem>();
  ps.rateOverTime = 40;
  ps.startLifetime = {0.35f, 0.5f};
  ps.startSpeed = {0.3f, 0.8f};
  ps.startSize = {0.18f, 0.3f};
  ps.coneAngle = 12;
  ps.shapeRadius = 0.1f;
  ps.startColor = {0.45f, 0.95f, 1.0f, 0.8f};
  ps.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps.sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.2f}};
  ps.texture = BossShapes::SoftDot();
}

eng::SceneObject& BuildPlayer(eng::Scene& scene, GameScene::RoundControl control) {
  eng::SceneObject& player = scene.CreateObject("Player");
  player.tag = "Player";
  auto& contact = player.AddComponent<eng::SphereCollider>();
  contact.isTrigger = true;
  contact.radius = TripManager::PlayerRad;
  contact.center = {0, 0.5f, 0};

  eng::SceneObject& view = scene.CreateObject("PlayerView", &player);
  RobotTemplate::Register();
  eng::SceneObject& robot = RobotTemplate::Build(scene, &view);
  // The template faces -z; the round's robot rides towards +z.
  robot.transform().SetLocalEulerAngles({0, 180, 0});
  RobotPoses::AddAnimator(robot);
  BuildTrail(scene, view);
  auto& pv = view.AddComponent<PlayerView>();
  RobotParts parts = RobotParts::Find(robot);
  pv.pups = parts.body;
  pv.dbScatterModel = RoundTemplates::RobotDebris;
  pv.FXTrail = view.FindChild("Trail");

  // Added after the robot, so they find the animator when they are created.
  if (control == GameScene::RoundControl::Buttons) {
    // The button model places no object, so the player object follows it.
    player.AddComponent<PlayerModel>();
    player.AddComponent<FollowPlayerModel>();
  } else {
    player.AddComponent<PlayerMover>().mul = GameScene::SteerGain;
  }
  player.AddComponent<PlayerFight>().ballTemplate = BossTemplates::Ball;
  return player;
}

// The model BuildPlayer gave the player.
IfaceRef<IPlayerModel> RidingModel(eng::SceneObject& player) {
  if (auto* model = player.GetComponent<PlayerModel>()) return IfaceRef<IPlayerModel>(model);
  return IfaceRef<IPlayerModel>(player.GetComponent<PlayerMover>());
}

// A round blue button with a white glyph, out of the HUD's way at a corner of the screen.
eng::SceneObject& Button(eng::Scene& scene, eng::SceneObject& canvas, const char* name,
                         const char* glyph, glm::vec2 anchor, glm::vec2 pos) {
  constexpr float Size = 130;
  eng::SceneObject& o = scene.CreateObject(name, &canvas);
  o.AddComponent<eng::ui::RectTransform>().Place(anchor, pos, {Size, Size});
  auto& face = o.AddComponent<eng::ui::Image>();
  face.SetSprite("ui_atlas#btn_round");
  o.AddComponent<eng::ui::Button>();
  eng::SceneObject& g = scene.CreateObject("Glyph", &o);
  // The face sits above the button's lip.
  g.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.5f}, {0, Size * 0.04f},
                                                 {Size * 0.56f, Size * 0.56f});
  auto& icon = g.AddComponent<eng::ui::Image>();
  icon.SetSprite(std::string("ui_atlas#icon_") + glyph);
  icon.raycastTarget = false;
  return o;
}

eng::SceneObject& BuildCanvas(eng::Scene& scene) {
  eng::SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<eng::ui::Canvas>();
  canvasObj.AddComponent<eng::ui::RectTransform>().Stretch();
  return canvasObj;
}

GamePad& BuildInput(eng::Scene& scene, eng::SceneObject& canvasObj) {
  // The touch surface covers the whole play area, invisible, under the buttons.
  eng::SceneObject& surface = scene.CreateObject("TouchSurface", &canvasObj);
  surface.AddComponent<eng::ui::RectTransform>().Stretch();
  surface.AddComponent<eng::ui::Image>().color = {0, 0, 0, 0};
  auto& trigger = surface.AddComponent<eng::ui::EventTrigger>();

  // The pad shows the editor button in a round started from the editor only.
  eng::SceneObject& menu = Button(scene, canvasObj, "MenuButton", "menu", {0, 1}, {100, -120});
  eng::SceneObject& editor =
      Button(scene, canvasObj, "EditorButton", "editor", {1, 1}, {-110, -265});
  eng::SceneObject& restart =
      Button(scene, canvasObj, "RestartButton", "restart", {1, 1}, {-110, -410});

  eng::SceneObject& padObj = scene.CreateObject("GamePad");
  auto& pad = padObj.AddComponent<GamePad>();
  pad.singleButton = &surface;
  pad.menuBtn = &menu;
  pad.editorBtn = &editor;
  pad.restartBtn = &restart;
  GamePad* p = &pad;
  trigger.onPointerDown +=
      [p](const eng::ui::PointerEventData& e) { p->OnPointerDown(e.pointerId, e.position); };
  trigger.onPointerUp += [p](const eng::ui::PointerEventData& e) { p->OnPointerUp(e.pointerId); };
  menu.GetComponent<eng::ui::Button>()->onClick += [p] { p->OnMenuClick(); };
  editor.GetComponent<eng::ui::Button>()->onClick += [p] { p->OnEditorClick(); };
  return pad;
}

RoadManager& BuildRoad(eng::Scene& scene) {
  RoundTemplates::Register();
  auto& road = scene.CreateObject("RoadManager").AddComponent<RoadManager>();
  road.wallLine = RoundTemplates::RoadSegment;
  road.startStageSplitter = RoundTemplates::StartGate;
  road.finishStageSplitter = RoundTemplates::FinishGate;
  road.cloud = RoundTemplates::Clouds();
  return road;
}

}  // namespace

void BuildGameScene(eng::Scene& scene) { BuildGameSceneWithControl(scene, GameScene::control); }

void BuildGameSceneWithControl(eng::Scene& scene, GameScene::RoundControl control) {
  SoundTemplates::Register();
  BossTemplates::Register();
  eng::SceneObject& player = BuildPlayer(scene, control);
  BuildCamera(scene, player);
  RoadManager& road = BuildRoad(scene);
  auto& items = scene.CreateObject("ItemFactory").AddComponent<ItemFactory>();
  ItemTemplates::SetupFactory(items);
  eng::SceneObject& canvas = BuildCanvas(scene);
  GamePad& pad = BuildInput(scene, canvas);

  eng::SceneObject& ctxObj = scene.CreateObject("GameContext");
  auto& bossFactory = ctxObj.AddComponent<BossFactory>();
  bossFactory.ringBoss = BossTemplates::RingBoss;
  RoundParts parts{pad,
                   items,
                   road,
                   RidingModel(player),
                   ctxObj.AddComponent<TripManager>(),
                   ctxObj.AddComponent<CoinManager>(),
                   ctxObj.AddComponent<BallsManager>(),
                   &ctxObj.AddComponent<BattleManager>(),
                   &bossFactory};
  ctxObj.AddComponent<FxManager>().fx_confetti_shower_rainbow = RoundTemplates::Confetti;
  ctxObj.AddComponent<Game>();
  ctxObj.AddComponent<RoundSounds>();
  ctxObj.AddComponent<GameContext>(parts,
                                   std::make_shared<CfgRoad>(RoundTemplates::MakeRoadConfig()));
  if (control == GameScene::RoundControl::Buttons)
    pad.sceneObject().AddComponent<ButtonPressInput>();
  // Drawn in this order over the touch surface: the HUD, then the windows and the pause.
  RoundHud::Build(scene, canvas);
  RoundWindows::Build(scene, canvas);
}
