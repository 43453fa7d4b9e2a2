#pragma once
// The pieces the round's HUD is built from: boxes placed at an anchor of their parent,
// atlas pictures and bold texts with a dark rim that read on sky and road alike. Nothing of
// the HUD takes a tap: the touch surface under it steers wherever the finger lands.
#include <glm/vec2.hpp>
#include <string>

#include "engine/render/color.h"

namespace eng {
class Scene;
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace HudParts {

inline constexpr eng::Color White{1, 1, 1, 1};
inline constexpr eng::Color Ink{0.07f, 0.09f, 0.17f, 1};
// A dark see-through plate behind numbers and messages.
inline constexpr eng::Color Plate{0.08f, 0.11f, 0.24f, 0.72f};

// An object with a rect of `size` whose pivot lies at `pos` from the parent's anchor point.
eng::SceneObject& Box(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                      glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                      glm::vec2 pivot = {0.5f, 0.5f});
// The atlas sprite "ui_atlas#<sprite>" on the object, nine-sliced when asked.
eng::ui::Image& Picture(eng::SceneObject& o, const std::string& sprite, eng::Color tint = White,
                        bool sliced = false);
// A bold text filling the object's rect, centred, with a rim and a drop shadow.
eng::ui::Text& BoldText(eng::SceneObject& o, const std::string& text, float fontSize,
                        eng::Color color = White);
// A child box filled by a bold text.
eng::ui::Text& Label(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                     glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, const std::string& text,
                     float fontSize, eng::Color color = White);

// "ui_atlas#<name>".
std::string Sprite(const std::string& name);

}  // namespace HudParts
