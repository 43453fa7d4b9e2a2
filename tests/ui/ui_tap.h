#pragma once
// A finger for the window tests: taps go through the engine's input and the UI event system,
// as a player's would, at the middle of an object's rect on the screen.
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/object/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

// Far from the ids of the round fixture's finger and the autoplay's.
inline constexpr int64_t TapFinger = 77;

inline glm::vec2 ScreenCentre(const eng::SceneObject& o) {
  return o.GetComponent<eng::ui::RectTransform>()->WorldRect().center();
}

// Down in one frame, up in the next.
inline void TapAt(eng::Engine& engine, glm::vec2 p) {
  engine.InjectInput([p](eng::Input& in) { in.FingerDown(TapFinger, p); });
  engine.RunFrame();
  engine.InjectInput([p](eng::Input& in) { in.FingerUp(TapFinger, p); });
  engine.RunFrame();
}

inline void Tap(eng::Engine& engine, const eng::SceneObject& o) { TapAt(engine, ScreenCentre(o)); }

}  // namespace uitest
