/*
 * Walks the canvases' object trees in draw order and uses that one walk both to build the frame's
 * draw list and to find the graphic under a point. Visit passes opacity, interaction flags, clip
 * box and placement down from parent to child. UiSystem builds the list at most once per render
 * pass, whether OnRender or FrameDrawList2D asks first.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/object/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_2d.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/intro_animation.h"
#include "engine/ui/rect_mask.h"

namespace eng::ui {
namespace {

// v is taken by value: what this object adds reaches its descendants but not its siblings. Alphas
// multiply, so a group at 0.5 inside another at 0.5 gives 0.25, and a flag once turned off above
// cannot be turned on again below.
void Visit(SceneObject& o, UiVisit v, const std::function<void(const UiVisit&)>& fn) {
  for (const auto& c : o.components())
    if (auto* g = c->As<CanvasGroup>(); g && g->enabled()) {
      v.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      v.interactable = v.interactable && g->interactable;
      v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
    } else if (auto* intro = c->As<IntroAnimation>(); intro && intro->enabled()) {
      v.alpha *= intro->CurrentAlpha();
    }
  v.object = &o;
  fn(v);
  // Applied after fn, so a mask clips its descendants but not its own graphics. The box is
  // axis-aligned on the screen, so a rotated mask clips to its bounds.
  if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
    Rect box = v.node.ScreenRect();
    if (v.clipped) box = {glm::max(box.min, v.clip.min), glm::min(box.max, v.clip.max)};
    // Boxes that do not meet would come out inverted: 0..100 against 150..200 gives min 150, max
    // 100. Raising max to min makes that an empty box, which Build skips.
    v.clip = {box.min, glm::max(box.min, box.max)};
    v.clipped = true;
  }
  for (Transform* t : o.transform().children()) {
    SceneObject& child = t->sceneObject();
    if (!child.activeSelf() || child.destroyPending()) continue;
    UiVisit cv = v;
    cv.node = ChildNode(v.node, child);
    Visit(child, cv, fn);
  }
}

}  // namespace

void WalkUi(Scene& scene, const std::function<void(const UiVisit&)>& fn) {
  std::vector<Canvas*> roots = scene.FindAll<Canvas>();
  // A canvas under another canvas's object is part of that tree, not a root of its own.
  std::erase_if(roots, [](Canvas* c) {
    for (Transform* t = c->transform().parent(); t; t = t->parent())
      if (t->sceneObject().GetComponent<Canvas>()) return true;
    return false;
  });
  // Stable, so canvases of equal sortingOrder keep the order FindAll gave them.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) {
    UiVisit v;
    v.node = c->RootNode();
    Visit(c->sceneObject(), v, fn);
  }
}

// Opacity is not looked at, so a fully transparent graphic can still be hit.
Graphic* RaycastTop(Scene& scene, glm::vec2 p) {
  Graphic* top = nullptr;
  WalkUi(scene, [&](const UiVisit& v) {
    if (!v.blocksRaycasts || (v.clipped && !v.clip.Contains(p))) return;
    for (const auto& c : v.object->components())
      if (auto* g = c->As<Graphic>(); g && g->raycastTarget && g->enabled())
        if (v.node.ContainsScreenPoint(p)) top = g;  // later in draw order is on top
  });
  return top;
}

// Climbs from the object itself to the root, so a single query needs no walk of the whole UI.
bool GroupsAllowInteraction(const SceneObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    for (const auto& c : t->sceneObject().components())
      if (auto* g = c->As<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

void UiSystem::Build(Scene& scene, DrawList2D& out) {
  DrawList2D scratch;
  Build(scene, out, scratch);
}

void UiSystem::Build(Scene& scene, DrawList2D& out, DrawList2D& clipScratch) {
  out.Clear();
  WalkUi(scene, [&](const UiVisit& v) {
    // Returning skips only this object's graphics; the walk still goes on to its children.
    if (v.alpha <= 0) return;
    if (v.clipped && (v.clip.size().x <= 0 || v.clip.size().y <= 0)) return;
    for (const auto& c : v.object->components())
      if (auto* g = c->As<Graphic>(); g && g->enabled()) {
        Color col = g->color * g->stateTint;
        col.a *= v.alpha;
        if (col.a <= 0) continue;
        if (!v.clipped) {
          g->Populate(out, v.node, col);
          continue;
        }
        // Masked: drawn aside, then cut into the frame's list.
        clipScratch.Clear();
        g->Populate(clipScratch, v.node, col);
        AppendClipped(out, clipScratch, v.clip);
      }
  });
}

void UiSystem::EnsureBuilt(Engine& engine) const {
  long long pass = engine.renderPasses();
  if (builtPass_ == pass) return;
  // Set before building, so a request for the list made during the build returns instead of
  // starting another.
  builtPass_ = pass;
  Build(engine.scene(), list_, clipScratch_);
}

void UiSystem::OnRender(Engine& engine) { EnsureBuilt(engine); }

const DrawList2D& UiSystem::FrameDrawList2D() const {
  if (Engine::HasCurrent()) EnsureBuilt(Engine::Current());
  return list_;
}

// Adds only the systems the engine lacks, so calling it again changes nothing.
void Install(Engine& engine) {
  if (!engine.GetSystem<EventSystem>()) engine.AddSystem<EventSystem>();
  if (!engine.GetSystem<UiSystem>()) engine.AddSystem<UiSystem>();
}

}  // namespace eng::ui
