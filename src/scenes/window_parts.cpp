/*
 * Assembles window pieces as scene objects, each with a RectTransform and, where needed, an image,
 * text, button, mask or intro animation. The larger builders rest on the smaller ones: buttons and
 * ribbons get their captions from OutlinedLabel, which styles what Label made, and OneLine then
 * shrinks a caption that is too wide. Sprite turns short names into atlas names for all the
 * images. Nothing is kept between calls; callers get references to objects or components in the
 * scene.
 */
#include "src/scenes/window_parts.h"

#include "engine/object/scene.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/intro_animation.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/ui/ui_click.h"

namespace WindowParts {
namespace {

using eng::SceneObject;
using eng::ui::RectTransform;

constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr eng::Color RimColor{0.08f, 0.10f, 0.18f, 0.85f};
constexpr float RimWidth = 4;
constexpr eng::Color ShadowColor{0.0f, 0.0f, 0.05f, 0.45f};
constexpr glm::vec2 ShadowOffset{0, -9};
constexpr float VeilFade = 0.25f;
// The panel waits 0.08 and pops for 0.35, so it settles at 0.43, after the veil's fade has ended
// at 0.25.
constexpr float PanelDelay = 0.08f;
constexpr float PanelPop = 0.35f;
constexpr float RibbonHeight = 190;
constexpr float RibbonOverhang = 40;  // how far the ribbon reaches past the panel's sides

// Sliced, so one sprite can serve panels, ribbons and buttons of different sizes. The image is
// returned for further changes, as Ribbon does with raycastTarget.
eng::ui::Image& SlicedImage(SceneObject& o, const std::string& sprite, eng::Color tint) {
  auto& img = o.AddComponent<eng::ui::Image>();
  img.SetSprite(Sprite(sprite));
  img.type = eng::ui::ImageType::Sliced;
  img.color = tint;
  return img;
}

}  // namespace

void OneLine(eng::ui::Text& text, float width) {
  text.wrap = false;
  // Measured with wrapping already off, so this is the width of the whole text on one line. Text,
  // font and size must be set before the call.
  float w = text.PreferredSize().x;
  // Only shrinks, taking width as proportional to font size: a title 1000 wide at size 84 in a box
  // of 820 drops to 68.88. An empty text measures no wider than the box, so it never reaches the
  // division.
  if (w > width) text.fontSize *= width / w;
}

std::string Sprite(const std::string& name) { return "ui_atlas#" + name; }

SceneObject& Root(eng::Scene& scene, SceneObject* parent, const char* name) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.AddComponent<RectTransform>().Stretch();
  return o;
}

SceneObject& Dim(eng::Scene& scene, SceneObject& parent, float opacity) {
  SceneObject& o = scene.CreateObject("Dim", &parent);
  o.AddComponent<RectTransform>().Stretch();
  o.AddComponent<eng::ui::Image>().color = {0.02f, 0.03f, 0.08f, opacity};
  auto& fade = o.AddComponent<eng::ui::IntroAnimation>();
  // Starting at full scale leaves just the fade; the veil must not grow in as the panel does.
  fade.fromScale = glm::vec3(1.0f);
  fade.duration = VeilFade;
  return o;
}

SceneObject& Panel(eng::Scene& scene, SceneObject& parent, glm::vec2 pos, glm::vec2 size) {
  SceneObject& o = scene.CreateObject("Panel", &parent);
  o.AddComponent<RectTransform>().Place(Centre, pos, size);
  SlicedImage(o, "panel", White);
  auto& pop = o.AddComponent<eng::ui::IntroAnimation>();
  pop.delay = PanelDelay;
  pop.duration = PanelPop;
  pop.fromScale = {0.5f, 0.5f, 1.0f};
  return o;
}

eng::ui::Text& Ribbon(eng::Scene& scene, SceneObject& panel, eng::Color color,
                      const std::string& title) {
  SceneObject& o = scene.CreateObject("Ribbon", &panel);
  // The panel must already have a RectTransform placed with an explicit size, as Panel does,
  // because sizeDelta.x is read as its width. A panel 800 wide gets a ribbon of 880 and a title
  // box of 820.
  float width = panel.GetComponent<RectTransform>()->sizeDelta.x + 2 * RibbonOverhang;
  o.AddComponent<RectTransform>().Place({0.5f, 1.0f}, {0, -20}, {width, RibbonHeight});
  SlicedImage(o, "panel", color).raycastTarget = false;
  eng::ui::Text& text =
      OutlinedLabel(scene, o, "Title", title, {0, 8}, {width - 60, RibbonHeight}, 84, White);
  OneLine(text, width - 60);
  return text;
}

eng::ui::Text& Label(eng::Scene& scene, SceneObject& parent, const char* name,
                     const std::string& text, glm::vec2 pos, glm::vec2 size, float fontSize,
                     eng::Color color) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Place(Centre, pos, size);
  auto& t = o.AddComponent<eng::ui::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignH = eng::TextAlignH::Center;
  t.alignV = eng::TextAlignV::Middle;
  t.font = eng::Font::Bold();
  // The text must not catch taps, or it would cover the button it captions.
  t.raycastTarget = false;
  return t;
}

eng::ui::Text& OutlinedLabel(eng::Scene& scene, SceneObject& parent, const char* name,
                             const std::string& text, glm::vec2 pos, glm::vec2 size, float fontSize,
                             eng::Color color) {
  eng::ui::Text& t = Label(scene, parent, name, text, pos, size, fontSize, color);
  t.outlineColor = RimColor;
  t.outlineWidth = RimWidth;
  t.shadowColor = ShadowColor;
  t.shadowOffset = ShadowOffset;
  return t;
}

SceneObject& Icon(eng::Scene& scene, SceneObject& parent, const char* name,
                  const std::string& sprite, glm::vec2 pos, glm::vec2 size, eng::Color tint) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Place(Centre, pos, size);
  auto& img = o.AddComponent<eng::ui::Image>();
  img.SetSprite(Sprite(sprite));
  img.color = tint;
  // The size is a box to fit into: a sprite of other proportions keeps its shape instead of
  // stretching.
  img.preserveAspect = true;
  img.raycastTarget = false;
  return o;
}

eng::SceneObject& ClipView(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                           float rim) {
  eng::SceneObject& view = scene.CreateObject(name, &parent);
  auto& rect = view.AddComponent<eng::ui::RectTransform>();
  rect.Stretch();
  // On a stretched rect sizeDelta is added to the parent's size, so a rim of 10 gives -20 on each
  // axis, 10 per side.
  rect.sizeDelta = {-2 * rim, -2 * rim};
  // Fully transparent, yet present as a raycast target: this image is what receives drags in the
  // gaps between the list's children.
  view.AddComponent<eng::ui::Image>().color = {1, 1, 1, 0};
  view.AddComponent<eng::ui::RectMask>();
  return view;
}

// Returns the same button so the call can wrap AddComponent. Callers add their own handlers to
// onClick besides this one.
eng::ui::Button& WithClick(eng::ui::Button& button) {
  button.onClick += &UiClick::Play;
  return button;
}

eng::ui::Button& TextButton(eng::Scene& scene, SceneObject& parent, const char* name,
                            const std::string& label, glm::vec2 pos, glm::vec2 size,
                            const std::string& glyph) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Place(Centre, pos, size);
  SlicedImage(o, "btn_rect", White);
  auto& button = WithClick(o.AddComponent<eng::ui::Button>());
  // The face sits above the button's lip; a glyph takes the left end.
  constexpr float Lip = 8;
  float glyphSize = size.y * 0.46f;
  // Width set aside for the glyph. For a 500 x 150 button the glyph is 69 wide and left is 99;
  // with no glyph it is 0 and the label stays centred.
  float left = glyph.empty() ? 0 : glyphSize + 30;
  if (!glyph.empty())
    Icon(scene, o, "Glyph", "icon_" + glyph, {-size.x * 0.5f + 40 + glyphSize * 0.5f, Lip},
         {glyphSize, glyphSize});
  // In the same example the box is 500 - 99 - 50 = 351 wide and centred at 49.5, so it runs from
  // -126 to 225. The glyph runs from -210 to -141, which leaves a gap of 15 between them.
  glm::vec2 box{size.x - left - 50, size.y};
  eng::ui::Text& text =
      OutlinedLabel(scene, o, "Label", label, {left * 0.5f, Lip}, box, size.y * 0.34f, White);
  OneLine(text, box.x);
  return button;
}

eng::ui::Button& RoundButton(eng::Scene& scene, SceneObject& parent, const char* name,
                             const std::string& glyph, glm::vec2 pos, float size) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Place(Centre, pos, {size, size});
  o.AddComponent<eng::ui::Image>().SetSprite(Sprite("btn_round"));
  auto& button = WithClick(o.AddComponent<eng::ui::Button>());
  // The glyph scales with the button and sits slightly above centre: at size 150 it is 84 across
  // and raised by 6.
  Icon(scene, o, "Glyph", "icon_" + glyph, {0, size * 0.04f}, {size * 0.56f, size * 0.56f});
  return button;
}

}  // namespace WindowParts
