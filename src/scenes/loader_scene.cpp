#include "src/scenes/loader_scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/core/sys_core.h"

namespace LoaderScene {
inline constexpr const char* Title = "MONOWHEEL";
inline constexpr const char* Subtitle = "Loading...";
inline constexpr eng::Color Background{0.10f, 0.13f, 0.20f, 1};
inline constexpr eng::Color TitleColor{1, 0.82f, 0.25f, 1};
inline constexpr eng::Color BarBack{1, 1, 1, 0.18f};
inline constexpr eng::Color BarFill{0.35f, 0.85f, 0.45f, 1};
inline constexpr glm::vec2 TitlePosition{0, 200};
inline constexpr glm::vec2 TitleSize{1000, 200};
inline constexpr float TitleFontSize = 140;
inline constexpr glm::vec2 BarPosition{0, -260};
inline constexpr glm::vec2 BarSize{720, 48};
inline constexpr float BarInset = 6;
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
  cam.clear = eng::CameraClear::SolidColor;
  cam.backgroundColor = Background;

  // The splash: the game's name and a bar that fills with each file of the refresh.
  eng::SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<eng::ui::Canvas>();
  canvasObj.AddComponent<eng::ui::RectTransform>().Stretch();
  AddText(scene, canvasObj, "Title", Title, TitlePosition, TitleSize, TitleFontSize, TitleColor);
  AddText(scene, canvasObj, "Subtitle", Subtitle, TitlePosition - glm::vec2(0, 150), {800, 80}, 56,
          {1, 1, 1, 0.8f});

  eng::SceneObject& bar = scene.CreateObject("ProgressBar", &canvasObj);
  bar.AddComponent<eng::ui::RectTransform>().Place({0.5f, 0.5f}, BarPosition, BarSize);
  bar.AddComponent<eng::ui::Image>().color = BarBack;
  eng::SceneObject& fill = scene.CreateObject("Fill", &bar);
  auto& fillRect = fill.AddComponent<eng::ui::RectTransform>();
  fillRect.Stretch();
  fillRect.sizeDelta = {-2 * BarInset, -2 * BarInset};
  auto& fillImage = fill.AddComponent<eng::ui::Image>();
  fillImage.color = BarFill;
  fillImage.type = eng::ui::ImageType::Filled;
  fillImage.fillOrigin = eng::ui::FillOrigin::Left;
  fillImage.fillAmount = 0;

  auto& core = scene.CreateObject("SysCore").AddComponent<SysCore>();
  eng::Ref<eng::ui::Image> fillRef(fillImage);
  // The refresh blocks the frame, so each step draws a frame of its own.
  core.onProgress = [fillRef](int done, int total) {
    if (auto* img = fillRef.Get())
      img->fillAmount = total > 0 ? std::clamp(float(done) / total, 0.0f, 1.0f) : 1;
    if (eng::Engine::HasCurrent()) eng::Engine::Current().RenderNow();
  };
}
