/*
 * Sets the camera's half height from the shape of the screen, never below halfHeight.
 */
#include "src/editor/ed_view_fit.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/object/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

void EdViewFit::Fit() {
  auto* cam = sceneObject().GetComponent<eng::Camera>();
  const auto& screen = eng::Engine::Current().screen();
  // An empty screen would divide by zero below, so the camera keeps its size.
  if (!cam || screen.width <= 0 || screen.height <= 0) return;
  float reference = eng::ui::ReferenceHeight / eng::ui::ReferenceWidth;
  float aspect = float(screen.height) / float(screen.width);
  // On 1080 by 2400 the aspect is 1.25 times the reference, so a halfHeight of 10 becomes 12.5.
  cam->orthographicSize = halfHeight * std::max(1.0f, aspect / reference);
}
