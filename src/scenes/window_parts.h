#pragma once
// The pieces the round's windows are built from: a dimmed backdrop that fades in, a panel
// that pops in over it, a coloured ribbon for the title, outlined texts that read on any
// background, and the atlas's buttons with their labels or glyphs. Sizes are canvas units.
#include <glm/vec2.hpp>
#include <string>

#include "engine/render/color.h"

namespace eng {
class Scene;
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace WindowParts {

inline constexpr eng::Color Ink{0.17f, 0.21f, 0.32f, 1};  // dark text on a light panel
inline constexpr eng::Color White{1, 1, 1, 1};
inline constexpr eng::Color Gold{1.0f, 0.74f, 0.20f, 1};
inline constexpr eng::Color Red{0.95f, 0.34f, 0.32f, 1};
inline constexpr eng::Color Orange{1.0f, 0.56f, 0.22f, 1};
inline constexpr eng::Color Sky{0.36f, 0.64f, 1.0f, 1};

// A full-canvas object: the root of a window or an overlay.
eng::SceneObject& Root(eng::Scene& scene, eng::SceneObject* parent, const char* name);
// A dark veil over the whole canvas that fades in and takes every tap that reaches it.
eng::SceneObject& Dim(eng::Scene& scene, eng::SceneObject& parent, float opacity);
// A rounded panel at the centre (offset by pos) that pops in after the veil.
eng::SceneObject& Panel(eng::Scene& scene, eng::SceneObject& parent, glm::vec2 pos, glm::vec2 size);
// A coloured band across the top edge of a panel with an outlined title on it.
eng::ui::Text& Ribbon(eng::Scene& scene, eng::SceneObject& panel, eng::Color color,
                      const std::string& title);

// A text centred in a box at the parent's centre (offset by pos).
eng::ui::Text& Label(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                     const std::string& text, glm::vec2 pos, glm::vec2 size, float fontSize,
                     eng::Color color);
// Bold, as every label here; this one with a dark rim and a drop shadow, for text over
// colour or the game.
eng::ui::Text& OutlinedLabel(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                             const std::string& text, glm::vec2 pos, glm::vec2 size, float fontSize,
                             eng::Color color);
// One line: a text too long for the width (most often a Russian one) gets a smaller size.
void OneLine(eng::ui::Text& text, float width);
// An atlas sprite at the parent's centre (offset by pos).
eng::SceneObject& Icon(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                       const std::string& sprite, glm::vec2 pos, glm::vec2 size,
                       eng::Color tint = White);

// The clipping viewport of a scrolling list: stretched over the parent less `rim` on every
// side, cutting its children at its box and catching the drags that fall between them.
eng::SceneObject& ClipView(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                           float rim);

// Makes a button click audibly (the common click sound) whenever it is clicked while
// interactable; every button below has it.
eng::ui::Button& WithClick(eng::ui::Button& button);
// The green rounded button with a label; a glyph beside the label when one is named.
eng::ui::Button& TextButton(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                            const std::string& label, glm::vec2 pos, glm::vec2 size,
                            const std::string& glyph = {});
// The blue round button with a glyph.
eng::ui::Button& RoundButton(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                             const std::string& glyph, glm::vec2 pos, float size);

// "ui_atlas#<name>".
std::string Sprite(const std::string& name);

}  // namespace WindowParts
