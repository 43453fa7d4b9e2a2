/*
 * Builds the whole celebration scene in code: camera and light, podium and trees, the dancing
 * robot, confetti, a title in the world and a button on a canvas. BuildWinnerScene runs the
 * helpers in turn and takes the shared placement values from the WinnerScene constants, so the
 * robot's height follows the podium's. After that only CelebrationMusic carries logic of its own,
 * moving from fanfare to music frame by frame. The button leaves through SceneLoader::Menu.
 */
#include "src/scenes/winner_scene.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/core/scene_loader.h"
#include "src/scenes/robot_poses.h"
#include "src/scenes/robot_template.h"

namespace {

using eng::Color;

constexpr Color SkyTop{0.16f, 0.38f, 0.86f, 1};
constexpr Color SkyHorizon{1.00f, 0.82f, 0.62f, 1};
constexpr Color GroundColor{0.42f, 0.72f, 0.50f, 1};
constexpr Color GoldColor{1.00f, 0.78f, 0.20f, 1};
constexpr Color SilverColor{0.78f, 0.80f, 0.86f, 1};
constexpr Color BronzeColor{0.80f, 0.50f, 0.28f, 1};
constexpr Color StepColor{0.96f, 0.94f, 0.90f, 1};
constexpr Color ButtonColor{0.20f, 0.62f, 0.30f, 1};
constexpr Color TitleColor{1.0f, 1.0f, 1.0f, 1};
constexpr Color ConfettiRed{0.95f, 0.20f, 0.25f, 1};
constexpr Color ConfettiYellow{1.00f, 0.85f, 0.15f, 1};
constexpr Color ConfettiBlue{0.20f, 0.50f, 1.00f, 1};
constexpr Color ConfettiGreen{0.25f, 0.85f, 0.40f, 1};
constexpr Color ConfettiPink{1.00f, 0.45f, 0.80f, 1};

// Objects are created without a parent, so pos and scale are in world terms.
eng::SceneObject& Solid(eng::Scene& scene, const char* name, const eng::MeshPtr& mesh,
                        const eng::MaterialPtr& mat, glm::vec3 pos,
                        glm::vec3 scale = glm::vec3(1.0f)) {
  eng::SceneObject& o = scene.CreateObject(name);
  o.transform().localPosition = pos;
  o.transform().localScale = scale;
  o.AddComponent<eng::MeshRenderer>(mesh, mat);
  return o;
}

void BuildStage(eng::Scene& scene) {
  // A unit cylinder, 1 across and 1 high, shared by all the steps: the x and z scales are
  // therefore diameters and the y scale is the height.
  auto cylinder = eng::Mesh::Cylinder(0.5f, 1.0f, 28);
  Solid(scene, "Ground", eng::Mesh::Plane(80, 80), eng::Material::Lit(GroundColor), {0, 0, 0});
  // The winner's podium: a white step under a gold top.
  float h = WinnerScene::PodiumHeight;
  // Each cylinder is centred on its position, so y is half its height above its base. With h = 0.6
  // the white step spans 0 to 0.36 and the gold top 0.36 to 0.6, exactly where the robot stands.
  // Change the two fractions together, or a gap or overlap appears.
  Solid(scene, "Podium", cylinder, eng::Material::Lit(StepColor), {0, h * 0.3f, 0},
        {3.2f, h * 0.6f, 3.2f});
  Solid(scene, "PodiumTop", cylinder, eng::Material::Lit(GoldColor), {0, h * 0.8f, 0},
        {2.6f, h * 0.4f, 2.6f});
  // Second and third place stand empty beside it.
  Solid(scene, "PodiumSecond", cylinder, eng::Material::Lit(SilverColor), {-2.9f, h * 0.3f, 1.2f},
        {2.0f, h * 0.6f, 2.0f});
  // Lower than second place: 0.4 of h gives a top at 0.24 against 0.36.
  Solid(scene, "PodiumThird", cylinder, eng::Material::Lit(BronzeColor), {2.9f, h * 0.2f, 1.2f},
        {2.0f, h * 0.4f, 2.0f});
  // A ring of low-poly trees far behind, fading into the fog.
  auto cone = eng::Mesh::Cone(0.5f, 1.0f, 7);
  auto leaves = eng::Material::Lit({0.22f, 0.55f, 0.35f, 1});
  for (int i = 0; i < 9; ++i) {
    // Nine trees from x = -16 to 16. The remainders vary depth and size without a random source,
    // so the row looks the same on each visit. For i = 3, x is -4, z is 14 + 21 % 5 = 15 and s is
    // 2.5 + 1 * 0.6 = 3.1; half of s as y puts the base on the ground.
    float x = -16.0f + 4.0f * float(i);
    float z = 14.0f + float((i * 7) % 5);
    float s = 2.5f + float((i * 3) % 4) * 0.6f;
    Solid(scene, "Tree", cone, leaves, {x, s * 0.5f, z}, {s * 0.6f, s, s * 0.6f});
  }
}

// Two cannons either side of the podium shoot confetti up and in; it flutters down.
void BuildConfetti(eng::Scene& scene) {
  for (int side : {-1, 1}) {
    eng::SceneObject& o = scene.CreateObject(side < 0 ? "ConfettiLeft" : "ConfettiRight");
    // Mirrored about the middle. These spots lie within the footprints of the side steps, so 0.4
    // keeps the cannons above their tops at 0.36 and 0.24.
    o.transform().localPosition = {side * 2.4f, 0.4f, 0.8f};
    // Forward (the cone's axis) tilted up and towards the middle.
    o.transform().SetLocalEulerAngles({-68.0f, side < 0 ? 40.0f : -40.0f, 0});
    auto& ps = o.AddComponent<eng::ParticleSystem>();
    ps.duration = 2.0f;
    ps.looping = true;
    ps.rateOverTime = 25;
    ps.bursts = {{0.0f, 60}};
    // Room to spare: even with a burst of 60 in every cycle of 2, two bursts overlap at most
    // within a lifetime of 3.5, and the steady 25 adds about 88, some 208 in all.
    ps.maxParticles = 400;
    ps.startLifetime = {2.5f, 3.5f};
    ps.startSpeed = {7.0f, 10.0f};
    ps.startSize = {0.10f, 0.16f};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-400, 400};
    // Weak gravity together with drag makes the pieces slow down and drift instead of dropping
    // like stones.
    ps.gravityModifier = 0.35f;
    ps.drag = 0.9f;
    ps.shape = eng::ParticleShape::Cone;
    ps.coneAngle = 28;
    ps.shapeRadius = 0.2f;
    ps.startColorChoices = {ConfettiRed, ConfettiYellow, ConfettiBlue, ConfettiGreen, ConfettiPink};
    // The keys stay white so that only alpha changes and each piece keeps its chosen colour. A
    // piece that lives 2.5 begins to fade at 2.0.
    ps.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {0.8f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  }
}

// The fanfare once, then the music loop for as long as the player stays.
class CelebrationMusic : public eng::Component {
public:
  void Awake() override {
    fanfare_ = sceneObject().AddComponent<eng::AudioSource>();
    // Neither source may start by itself: Start plays the fanfare and Update decides when the
    // music follows.
    fanfare_->playOnAwake = false;
    fanfare_->clip = eng::AudioClip::Load(WinnerScene::FanfareClip);
    music_ = sceneObject().AddComponent<eng::AudioSource>();
    music_->playOnAwake = false;
    music_->loop = true;
    music_->volume = 0.7f;
    music_->clip = eng::AudioClip::Load(WinnerScene::MusicClip);
  }
  void Start() override {
    if (fanfare_) fanfare_->Play();
  }
  void Update() override {
    // Polls until the fanfare has stopped. If the fanfare source is gone or never began playing,
    // the music starts at the first update. The flag makes this a single start, so Play is not
    // called again on later frames.
    if (musicStarted_ || !music_ || (fanfare_ && fanfare_->isPlaying())) return;
    music_->Play();
    musicStarted_ = true;
  }

private:
  eng::Ref<eng::AudioSource> fanfare_;
  eng::Ref<eng::AudioSource> music_;
  bool musicStarted_ = false;
};

// A button at the bottom that takes the player back to the menu.
void BuildButton(eng::Scene& scene) {
  // The canvas is the root; the button hangs from its bottom centre and the label stretches over
  // the button, so moving or resizing the button carries the label along.
  eng::SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<eng::ui::Canvas>();
  canvasObj.AddComponent<eng::ui::RectTransform>().Stretch();
  eng::SceneObject& b = scene.CreateObject("ContinueButton", &canvasObj);
  b.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.0f}, WinnerScene::ButtonPosition,
                                                 WinnerScene::ButtonSize);
  b.AddComponent<eng::ui::Image>().color = ButtonColor;
  b.AddComponent<eng::ui::Button>().onClick += &SceneLoader::Menu;
  eng::SceneObject& label = scene.CreateObject("Label", &b);
  label.AddComponent<eng::ui::RectTransform>().Stretch();
  auto& t = label.AddComponent<eng::ui::Text>();
  t.text = WinnerScene::ButtonText;
  t.fontSize = 72;
  t.alignH = eng::TextAlignH::Center;
  t.alignV = eng::TextAlignV::Middle;
  t.color = {1, 1, 1, 1};
}

}  // namespace

void BuildWinnerScene(eng::Scene& scene) {
  eng::SceneObject& camObj = scene.CreateObject("Main Camera");
  camObj.tag = "MainCamera";
  camObj.transform().localPosition = WinnerScene::CameraPosition;
  // LookAt works from the current position, so the position has to be set first.
  camObj.transform().LookAt(WinnerScene::CameraTarget);
  auto& cam = camObj.AddComponent<eng::Camera>();
  cam.fieldOfView = WinnerScene::CameraFov;
  cam.clear = eng::CameraClear::Sky;
  cam.skyTop = SkyTop;
  cam.skyHorizon = SkyHorizon;
  cam.fog = true;
  // The podium is about 6.4 from the camera and stays clear of the fog, while the trees, more than
  // 20 away, are partly faded.
  cam.fogStart = 12;
  cam.fogEnd = 45;

  eng::SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetLocalEulerAngles({50, 30, 0});
  auto& light = sun.AddComponent<eng::Light>();
  light.color = {1.0f, 0.97f, 0.90f, 1};
  light.ambient = {0.42f, 0.42f, 0.52f, 1};

  BuildStage(scene);

  RobotTemplate::Register();
  eng::SceneObject& robot = RobotTemplate::Build(scene);
  // Feet on the gold top: the same constant sizes the podium in BuildStage.
  robot.transform().localPosition = {0, WinnerScene::PodiumHeight, 0};
  RobotPoses::AddAnimator(robot).defaultState = "dancing_swing";

  BuildConfetti(scene);

  // The title floats over the robot's head.
  eng::SceneObject& title = scene.CreateObject("Title");
  title.transform().localPosition = WinnerScene::TitlePosition;
  auto& text = title.AddComponent<eng::TextMesh>();
  text.text = WinnerScene::TitleText;
  text.characterSize = 0.55f;
  text.pixelSize = 96;
  text.color = TitleColor;
  // Keeps the title in its full colour whatever fog range the camera uses.
  text.fog = false;

  BuildButton(scene);
  scene.CreateObject("Music").AddComponent<CelebrationMusic>();
}
