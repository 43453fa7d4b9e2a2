#pragma once
// The UI of the current scene: walks its canvases in draw order (canvases by sorting order,
// then the hierarchy, later siblings on top), fills the frame's 2D draw list, and answers
// which raycast target lies topmost under a screen point. Below a RectMask both keep to the
// mask's screen box.
//
// Install(engine) adds the UI system and the event system once; the draw list is built in
// the render phase, or on the renderer's first request in that frame, whichever comes first,
// so the order in which the renderer and the UI were added does not matter.
#include <functional>

#include "engine/core/engine_system.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/rect_transform.h"

namespace eng {
class Engine;
class Scene;
class SceneObject;
}  // namespace eng

namespace eng::ui {

class Graphic;

struct UiVisit {
  SceneObject* object = nullptr;
  UiNode node;
  float alpha = 1;             // product of the group opacities above and on the object
  bool interactable = true;    // every group above allows interaction
  bool blocksRaycasts = true;  // every group above lets its graphics be hit
  bool clipped = false;        // a rect mask above cuts the object to `clip`
  Rect clip;                   // screen points
};

// Every active object of every root canvas, parents before children, in draw order.
void WalkUi(Scene& scene, const std::function<void(const UiVisit&)>& visit);
// The graphic drawn topmost at a screen point among raycast targets, or nullptr.
Graphic* RaycastTop(Scene& scene, glm::vec2 screenPoint);
// False when a group above (or on) the object turns interaction off.
bool GroupsAllowInteraction(const SceneObject& object);

class UiSystem : public EngineSystem, public DrawList2DSource {
public:
  SystemOrder order() const override { return SystemOrder::UiLayout; }
  void OnRender(Engine& engine) override;
  const DrawList2D& FrameDrawList2D() const override;
  // Fills `out` with the scene's UI (what the frame's list holds).
  static void Build(Scene& scene, DrawList2D& out);
  static void Build(Scene& scene, DrawList2D& out, DrawList2D& clipScratch);

private:
  void EnsureBuilt(Engine& engine) const;
  mutable DrawList2D list_;
  mutable DrawList2D clipScratch_;
  mutable long long builtPass_ = -1;
};

void Install(Engine& engine);

}  // namespace eng::ui
