#pragma once
// The editor's kit pieces: the four kit panels, the two post previews and the tool button,
// registered once by name; and the tool strip, built into an object the editor scene gives.
namespace eng {
class Scene;
class SceneObject;
}  // namespace eng
class EdToolPanel;

namespace EditorKitTemplates {

constexpr const char* ToolButton = "ed_tool_button";
// The box every kit panel fits in, canvas units.
constexpr float PanelWidth = 1040, PanelHeight = 230;

void Register();
// Fills `strip` (a RectTransform object, 1080 x 210 at the canvas's foot) with a sideways
// scrolling row of tool plates and answers the tool panel that makes them when it starts.
// Registers the templates first.
EdToolPanel& BuildToolStrip(eng::Scene& scene, eng::SceneObject& strip);

}  // namespace EditorKitTemplates
