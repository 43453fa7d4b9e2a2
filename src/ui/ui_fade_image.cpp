/*
 * Takes the starting colour, then runs a task that writes the curve's value as opacity and may
 * destroy the object at the end.
 */
#include "src/ui/ui_fade_image.h"

#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "engine/ui/image.h"
#include "src/core/m_task.h"

void ui_fade_image::Start() {
  auto* image = sceneObject().GetComponent<eng::ui::Image>();
  // Without an image no task starts, so autoDestroy has no effect either.
  if (!image) return;
  const eng::Color start = image->color;
  MTask::Run(
      this, 0, fadeTime,
      [this, start](float t) {
        if (auto* img = sceneObject().GetComponent<eng::ui::Image>())
          img->color = {start.r, start.g, start.b, cv.Evaluate(t)};
      },
      [this] {
        if (autoDestroy) scene().Destroy(sceneObject());
      });
}
