#include "src/scenes/loader_scene.h"

#include <algorithm>

#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/startup/sys_core.h"

namespace LoaderScene {
inline constexpr const char* Title = "MONOWHEEL";
inline constexpr const char* Subtitle = "Loading...";
inline constexpr eng::Color SkyTop{0.06f, 0.09f, 0.22f, 1};
inline constexpr eng::Color SkyHorizon{0.36f, 0.22f, 0.46f, 1};
inline constexpr eng::Color TitleColor{1, 0.82f, 0.25f, 1};
inline constexpr eng::Color TitleShadow{0.02f, 0.03f, 0.08f, 0.7f};
inline constexpr eng::Color BarBack{1, 1, 1, 0.35f};
inline constexpr eng::Color BarFill{0.35f, 0.85f, 0.45f, 1};
inline constexpr const char* BarFrameSprite = "ui_atlas#bar_frame";
inline constexpr const char* BarFillSprite = "ui_atlas#bar_fill";
// The four ball colours of the game in a row above the name.
inline constexpr const char* BallSprites[] = {"ui_atlas#ball_0", "ui_atlas#ball_1",
                                              "ui_atlas#ball_2", "ui_atlas#ball_3"};
inline constexpr float BallSize = 120;
inline constexpr float BallsY = 420;
inline constexpr glm::vec2 TitlePosition{0, 200};
inline constexpr glm::vec2 TitleSize{1000, 200};
inline constexpr float TitleFontSize = 140;
inline constexpr glm::vec2 BarPosition{0, -260};
inline constexpr glm::vec2 BarSize{720, 48};
inline constexpr float BarInset = 6;
// The fill is never narrower than its sprite's two rounded ends (20 units each).
inline constexpr float MinFill = (2 * BarInset + 40) / BarSize.x;
}  // namespace LoaderScene

namespace {

eng::ui::Text& AddText(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                       const char* text, glm::vec2 pos, glm::vec2 size, float fontSize,
                       eng::Color color) {
  eng::SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.5f}, pos, size);
  auto& t = o.AddComponent<eng::ui::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignH = eng::TextAlignH::Center;
  t.alignV = eng::TextAlignV::Middle;
  t.color = color;
  return t;
}

}  // namespace

void BuildLoaderScene(eng::Scene& scene) {
  using namespace LoaderScene;
  eng::SceneObject& camObj = scene.CreateObject("Main Camera");
  camObj.tag = "MainCamera";
  auto& cam = camObj.AddComponent<eng::Camera>();
  // A night-sky gradient: the camera looks up so the horizon colour sits at the bottom.
  cam.clear = eng::CameraClear::Sky;
  cam.skyTop = SkyTop;
  cam.skyHorizon = SkyHorizon;
  camObj.transform().SetLocalEulerAngles({-30, 0, 0});

  // The splash: the game's name and a bar that fills with each file of the refresh.
  eng::SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<eng::ui::Canvas>();
  canvasObj.AddComponent<eng::ui::RectTransform>().Stretch();
  for (int i = 0; i < 4; ++i) {
    eng::SceneObject& ball = scene.CreateObject("Ball", &canvasObj);
    ball.AddComponent<eng::ui::RectTransform>().Place(
        {0.5f, 0.5f}, {(float(i) - 1.5f) * BallSize * 1.1f, BallsY}, {BallSize, BallSize});
    ball.AddComponent<eng::ui::Image>().SetSprite(BallSprites[i]);
  }
  AddText(scene, canvasObj, "TitleShadow", Title, TitlePosition + glm::vec2(8, -10), TitleSize,
          TitleFontSize, TitleShadow);
  AddText(scene, canvasObj, "Title", Title, TitlePosition, TitleSize, TitleFontSize, TitleColor);
  AddText(scene, canvasObj, "Subtitle", Subtitle, TitlePosition - glm::vec2(0, 150), {800, 80}, 56,
          {1, 1, 1, 0.8f});

  eng::SceneObject& bar = scene.CreateObject("ProgressBar", &canvasObj);
  bar.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.5f}, BarPosition, BarSize);
  auto& barImage = bar.AddComponent<eng::ui::Image>();
  barImage.color = BarBack;
  barImage.SetSprite(BarFrameSprite);
  barImage.type = eng::ui::ImageType::Sliced;
  eng::SceneObject& fill = scene.CreateObject("Fill", &bar);
  auto& fillRect = fill.AddComponent<eng::ui::RectTransform>();
  fillRect.Stretch();
  fillRect.sizeDelta = {-2 * BarInset, -2 * BarInset};
  // The fill grows from the left with its rounded ends kept; hidden until the first file.
  auto& fillImage = fill.AddComponent<eng::ui::Image>();
  fillImage.color = BarFill;
  fillImage.SetSprite(BarFillSprite);
  fillImage.type = eng::ui::ImageType::Sliced;
  fillImage.SetEnabled(false);

  auto& core = scene.CreateObject("SysCore").AddComponent<SysCore>();
  eng::Ref<eng::ui::RectTransform> fillRef(fillRect);
  // The refresh runs between frames, a file at a time, so the bar is drawn as it moves.
  core.onProgress = [fillRef](int done, int total) {
    if (auto* rect = fillRef.Get()) {
      float p = total > 0 ? std::clamp(float(done) / float(total), 0.0f, 1.0f) : 1;
      rect->anchorMax.x = std::max(p, MinFill);
      if (auto* img = rect->sceneObject().GetComponent<eng::ui::Image>()) img->SetEnabled(p > 0);
    }
  };
}
