#include "src/scenes/start_scene.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/online/ads_providers.h"
#include "src/scenes/menu_window_templates.h"
#include "src/scenes/robot_poses.h"
#include "src/scenes/robot_template.h"
#include "src/scenes/round_templates.h"
#include "src/scenes/select_stage_templates.h"
#include "src/scenes/sound_templates.h"
#include "src/scenes/window_parts.h"
#include "src/ui/start_scene_sys.h"
#include "src/ui/win_factory.h"

namespace {

using eng::SceneObject;

constexpr glm::vec3 RobotAt{0, 0, 4};
constexpr float RobotYaw = 30;  // the template faces -z, the camera: turned a little off it
constexpr glm::vec3 CameraAt{0, 2.9f, -5.6f};
constexpr glm::vec3 CameraAim{0, 1.5f, 4};  // above the robot, so it sits low on the screen
constexpr float CameraFov = 60;

void BuildWorld(eng::Scene& scene) {
  SceneObject& camObj = scene.CreateObject("Main Camera");
  camObj.tag = "MainCamera";
  camObj.transform().SetPosition(CameraAt);
  camObj.transform().LookAt(CameraAim);
  auto& cam = camObj.AddComponent<eng::Camera>();
  cam.fieldOfView = CameraFov;
  cam.clear = eng::CameraClear::Sky;
  cam.skyTop = {0.16f, 0.42f, 0.92f, 1};
  cam.skyHorizon = {0.78f, 0.90f, 1.00f, 1};
  cam.fog = true;
  cam.fogStart = 30;
  cam.fogEnd = 110;

  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetLocalEulerAngles({50, -35, 0});
  auto& light = sun.AddComponent<eng::Light>();
  light.color = {1.0f, 0.97f, 0.92f, 1};
  light.ambient = {0.45f, 0.47f, 0.56f, 1};

  RoundTemplates::Register();
  // One segment ahead of the robot, one behind the camera.
  for (float z : {0.0f, -RoundTemplates::SegmentLength})
    if (SceneObject* road = eng::Templates::Instantiate(RoundTemplates::RoadSegment, scene))
      road->transform().SetPosition({0, 0, z});
  const auto& clouds = RoundTemplates::Clouds();
  const glm::vec3 cloudAt[] = {{-14, 16, 70}, {18, 22, 95}, {-4, 26, 120}};
  for (size_t i = 0; i < 3 && !clouds.empty(); ++i)
    if (SceneObject* c = eng::Templates::Instantiate(clouds[i % clouds.size()], scene))
      c->transform().SetPosition(cloudAt[i]);

  RobotTemplate::Register();
  SceneObject& robot = RobotTemplate::Build(scene);
  robot.transform().SetPosition(RobotAt);
  robot.transform().SetLocalEulerAngles({0, RobotYaw, 0});
  RobotPoses::AddAnimator(robot).Play("idle");
}

// The version gate: a panel with the download button, shown only for a version the server
// no longer accepts.
void BuildGate(eng::Scene& scene, SceneObject& canvas, StartSceneSys& sys) {
  using namespace WindowParts;
  SceneObject& gate = Root(scene, &canvas, "VersionGate");
  Dim(scene, gate, 0.55f);
  SceneObject& panel = Panel(scene, gate, {0, 0}, {860, 700});
  Ribbon(scene, panel, Orange, Locale::Get("update"));
  Label(scene, panel, "Text", Locale::Get("update_required"), {0, 60}, {740, 260}, 56, Ink);
  eng::ui::Button& download =
      TextButton(scene, panel, "DownloadApp", Locale::Get("update"), {0, -200}, {600, 190});
  sys.downloadApp = &download;
  sys.gate = &gate;
  gate.SetActive(false);
  download.sceneObject().SetActive(false);
}

}  // namespace

void BuildStartScene(eng::Scene& scene) {
  // The gate's texts are made with the scene; a scene opened without the loader before it
  // still has its configuration (the system's own call then returns at once).
  ConfDB::LoadConfigsAndSave();
  SoundTemplates::Register();
  MenuWindowTemplates::Register();
  SelectStageTemplates::Register();
  BuildWorld(scene);

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<eng::ui::Canvas>();
  canvas.AddComponent<eng::ui::RectTransform>().Stretch();

  SceneObject& ui = scene.CreateObject("MenuWindows");
  auto& factory = ui.AddComponent<WinFactory>();
  factory.windows = {{WINDOW::MAIN_MENU, MenuWindowTemplates::MainMenu},
                     {WINDOW::PROPS_MENU, MenuWindowTemplates::PropsMenu},
                     {WINDOW::STAGE_SELECT_GRID, SelectStageTemplates::Window}};
  // The rewarded-video stand-in: every video is watched in full at once.
  scene.CreateObject("Ads").AddComponent<AdsRevardVideo>();

  auto& sys = scene.CreateObject("StartSceneSys").AddComponent<StartSceneSys>();
  BuildGate(scene, canvas, sys);
}
