/*
 * Puts together the basic pieces of a HUD: a placed child object, then a picture or a line of bold
 * text added to it as a component. Each helper returns a reference to what it made, so the caller
 * can adjust it further. Pictures and texts are set not to catch raycasts.
 */
#include "src/scenes/hud_parts.h"

#include "engine/object/scene.h"
#include "engine/render/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace HudParts {
namespace {

constexpr eng::Color Rim{0.05f, 0.07f, 0.15f, 0.9f};
constexpr eng::Color Shadow{0, 0, 0.05f, 0.4f};

}  // namespace

std::string Sprite(const std::string& name) { return "ui_atlas#" + name; }

eng::SceneObject& Box(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                      glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec2 pivot) {
  eng::SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<eng::ui::RectTransform>().Place(anchor, pos, size, pivot);
  return o;
}

// Takes the bare sprite name, since Sprite adds the atlas prefix here: "btn_round" becomes
// "ui_atlas#btn_round", and a name already prefixed would get it twice.
eng::ui::Image& Picture(eng::SceneObject& o, const std::string& sprite, eng::Color tint,
                        bool sliced) {
  auto& img = o.AddComponent<eng::ui::Image>();
  img.SetSprite(Sprite(sprite));
  img.color = tint;
  img.raycastTarget = false;
  if (sliced) img.type = eng::ui::ImageType::Sliced;
  return img;
}

eng::ui::Text& BoldText(eng::SceneObject& o, const std::string& text, float fontSize,
                        eng::Color color) {
  auto& t = o.AddComponent<eng::ui::Text>();
  t.text = text;
  t.font = eng::Font::Bold();
  t.fontSize = fontSize;
  t.color = color;
  t.alignH = eng::TextAlignH::Center;
  t.alignV = eng::TextAlignV::Middle;
  t.raycastTarget = false;
  // Rim and shadow grow with the letters.
  t.outlineColor = Rim;
  // At fontSize 50 the rim is 3.5 wide and the shadow offset is -5 in y.
  t.outlineWidth = fontSize * 0.07f;
  t.shadowColor = Shadow;
  t.shadowOffset = {0, -fontSize * 0.1f};
  return t;
}

// Passes no pivot, so Box's default applies; the text is centred within size.
eng::ui::Text& Label(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                     glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, const std::string& text,
                     float fontSize, eng::Color color) {
  return BoldText(Box(scene, parent, name, anchor, pos, size), text, fontSize, color);
}

}  // namespace HudParts
