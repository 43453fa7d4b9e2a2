/*
 * Builds the strip of plates and announces the kind picked. Start makes the plates and ties each
 * button to its place in tools_, which does not change afterwards, so an index stays good. Clicks,
 * SelectTool and the first Update all end in OnSelectTool, which moves the selection frame,
 * scrolls the plate into view and then raises the event.
 */
#include "src/editor/ed_tool_panel.h"

#include <algorithm>
#include <string>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/stack_layout.h"
#include "src/config/conf_db.h"
#include "src/config/load.h"
#include "src/editor/wdg_tool_plate.h"

void EdToolPanel::Start() {
  eng::SceneObject* container = toolsPanel.Get();
  if (!container) return;
  for (const auto& [id, info] : ConfDB::item) {
    if (info.UNDER_CONSTRUCT == 1) continue;
    eng::SceneObject* obj = eng::Templates::Instantiate(wdgToolButtonPrefab, scene(), container);
    Wdg_ToolPlate* plate = obj ? obj->GetComponent<Wdg_ToolPlate>() : nullptr;
    // A copy of the template without a plate is destroyed at once, so that FitContent does not
    // count it below.
    if (!plate) {
      if (obj) scene().DestroyImmediate(*obj);
      continue;
    }
    // Counts the plates made, not the catalogue rows: if the third kind is skipped, the fourth
    // gets index 2 and key 3.
    int index = static_cast<int>(tools_.size());
    tools_.push_back({plate, info});
    // Holds a Ref tested on each call, not a bare pointer, since the handler stays in the list
    // even if the plate goes.
    unselectAll_ += [p = eng::Ref<Wdg_ToolPlate>(plate)] {
      if (auto* q = p.Get()) q->UnSelectIt();
    };
    if (auto* button = obj->GetComponent<eng::ui::Button>())
      button->onClick += [this, index] { OnSelectTool(index); };
    plate->UnSelectIt();
    plate->SetItemID(info.id);
    plate->SetName(info.edname);
    // Index 8 shows "9"; from index 9 on the key text is empty.
    plate->SetKey(index < KeyedTools ? std::to_string(index + 1) : std::string());
    if (tkIcoAtlasPrefab)
      if (eng::SpritePtr ico = Load::SpriteFromAtlas(info.ico, *tkIcoAtlasPrefab))
        plate->SetIco(ico);
  }
  FitContent();
}

void EdToolPanel::Update() {
  // The first kind is picked once every component that started with the panel listens.
  if (!picked_ && !tools_.empty()) OnSelectTool(0);
  // Set for an empty strip too, so the automatic pick is tried only once.
  picked_ = true;
}

void EdToolPanel::SelectTool(int index) {
  // The range is checked here because OnSelectTool indexes tools_ without a check.
  if (index >= 0 && index < ToolCount()) OnSelectTool(index);
}

Wdg_ToolPlate* EdToolPanel::Plate(int index) const {
  if (index < 0 || index >= ToolCount()) return nullptr;
  return tools_[static_cast<size_t>(index)].plate.Get();
}

void EdToolPanel::OnSelectTool(int index) {
  // A pick made before the first Update counts, so kind 0 does not replace it.
  picked_ = true;
  // All frames go off before one comes on, so there is no need to remember the last pick.
  unselectAll_();
  if (auto* plate = Plate(index)) plate->SelectIt();
  ScrollIntoView(index);
  // A copy: a listener may rebuild what it likes, the entry raised stays whole.
  ItemInfo info = tools_[static_cast<size_t>(index)].info;
  changeToolKit_(info);
}

void EdToolPanel::ScrollIntoView(int index) {
  eng::SceneObject* row = toolsPanel.Get();
  Wdg_ToolPlate* plate = Plate(index);
  // The scroll view is looked for on the parent of the plates' container; without one nothing
  // scrolls.
  eng::Transform* up = row ? row->transform().parent() : nullptr;
  auto* view = up ? up->sceneObject().GetComponent<eng::ui::ScrollView>() : nullptr;
  auto* viewRect = up ? up->sceneObject().GetComponent<eng::ui::RectTransform>() : nullptr;
  auto* plateRect = plate ? plate->sceneObject().GetComponent<eng::ui::RectTransform>() : nullptr;
  if (!view || !viewRect || !plateRect) return;
  // Measured where the layout puts the plate, also before its first pass.
  if (auto* stack = row->GetComponent<eng::ui::StackLayout>()) stack->Apply();
  eng::ui::Canvas* canvas = viewRect->FindCanvas();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  eng::ui::Rect v = viewRect->WorldRect(), p = plateRect->WorldRect();
  float shift = 0;  // screen points
  // The shift is negative for a plate past the right edge: a view ending at 300 and a plate ending
  // at 340 give -40. A plate that sticks out on both sides is lined up on the right.
  if (p.max.x > v.max.x)
    shift = v.max.x - p.max.x;
  else if (p.min.x < v.min.x)
    shift = v.min.x - p.min.x;
  // The rects are in screen points, so the shift is divided by the canvas scale: -40 at scale 2
  // scrolls by -20. The test of scale also keeps out a division by zero.
  if (shift != 0 && scale > 0) view->ScrollBy({shift / scale, 0});
}

// Sets the container's size along the stack's direction only; the other side keeps its size.
void EdToolPanel::FitContent() {
  eng::SceneObject* container = toolsPanel.Get();
  auto* rect = container ? container->GetComponent<eng::ui::RectTransform>() : nullptr;
  auto* stack = container ? container->GetComponent<eng::ui::StackLayout>() : nullptr;
  if (!rect || !stack) return;
  bool across = stack->direction == eng::ui::StackDirection::Right ||
                stack->direction == eng::ui::StackDirection::Left;
  float length = 2 * stack->padding;
  int shown = 0;
  for (eng::Transform* t : container->transform().children()) {
    auto* child = t->sceneObject().GetComponent<eng::ui::RectTransform>();
    // Inactive children and those without a rect add neither length nor a gap.
    if (!child || !t->sceneObject().activeSelf()) continue;
    length += across ? child->sizeDelta.x : child->sizeDelta.y;
    ++shown;
  }
  // Gaps lie between plates, one fewer than the plates: three of 100 with padding 10 and spacing 5
  // need 20 + 300 + 10 = 330. The max keeps an empty strip from subtracting a gap.
  length += stack->spacing * static_cast<float>(std::max(shown - 1, 0));
  (across ? rect->sizeDelta.x : rect->sizeDelta.y) = length;
}
