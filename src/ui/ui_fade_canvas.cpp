#include "src/ui/ui_fade_canvas.h"

#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "src/core/m_task.h"

void ui_fade_canvas::Start() {
  // Owned by this component: an object destroyed mid-fade gets no more steps and no end.
  MTask::Run(
      this, 0, fadeTime,
      [this](float t) {
        if (auto* g = sceneObject().GetComponent<eng::ui::CanvasGroup>()) g->alpha = cv.Evaluate(t);
      },
      [this] {
        if (autoDestroy) scene().Destroy(sceneObject());
      });
}
