/*
 * Passes the presenter's values to the plate's texts, stars, border and button, testing each part
 * first, so a plate without one ignores that call.
 */
#include "src/ui/wdg_stage_plate.h"

#include <algorithm>
#include <string>

#include "engine/object/scene_object.h"
#include "engine/ui/button.h"

namespace {

void Show(eng::ui::Text* t, int value) {
  if (t) t->text = std::to_string(value);
}

}  // namespace

void Wdg_StagePlate::SetNumber(int num) { Show(mapNumber.Get(), num); }
void Wdg_StagePlate::SetCoinScore(int count) { Show(coinText.Get(), count); }
void Wdg_StagePlate::SetRunCount(int count) { Show(runCountText.Get(), count); }

void Wdg_StagePlate::SetEnable(bool isEnable) {
  // Works one way: true changes nothing and does not undo an earlier false.
  if (isEnable) return;
  if (auto* t = mapNumber.Get()) t->color = Grey;
  if (auto* b = sceneObject().GetComponent<eng::ui::Button>()) b->interactable = false;
}

void Wdg_StagePlate::SetStarScore(int count) {
  // A count of 5 shows three stars and -1 shows none; 2 lights the first two and switches the
  // third off.
  int shown = std::clamp(count, 0, 3);
  for (size_t i = 0; i < starList.size() && i < 3; ++i)
    if (auto* star = starList[i].Get()) star->SetActive(int(i) < shown);
}

void Wdg_StagePlate::SetListener(std::function<void()> onClick) {
  auto* b = sceneObject().GetComponent<eng::ui::Button>();
  if (!b) return;
  // Cleared first because += adds a handler, and one tap would otherwise run the old one too.
  b->onClick = {};
  b->onClick += [onClick = std::move(onClick)] {
    if (onClick) onClick();
  };
}

void Wdg_StagePlate::SelectIt() {
  if (auto* o = selectBorder.Get()) o->SetActive(true);
}

void Wdg_StagePlate::UnselectIt() {
  if (auto* o = selectBorder.Get()) o->SetActive(false);
}
