/*
 * Sets the hint's alpha once at start: 0 outside the tutorial, else 1 and a tween sequence that
 * waits, then fades it.
 */
#include "src/ui/wdg_tutor_button.h"

#include "engine/anim/tweens.h"
#include "src/core/g.h"

void Wdg_TutorButton::Start() {
  if (!canvas) return;
  if (!G::isTutorEnable) {
    canvas->alpha = 0;
    return;
  }
  canvas->alpha = 1;
  // The tween's callbacks hold this copy and test it on each call, without going through the
  // component.
  eng::Ref<eng::ui::CanvasGroup> group = canvas;
  eng::Tweens::NewSequence()
      .AppendInterval(ShowTime)
      .Append(eng::Tweens::Fade([group] { return group ? group->alpha : 0.0f; },
                                [group](float a) {
                                  if (group) group->alpha = a;
                                },
                                0, FadeTime))
      .SetLink(sceneObject());
}
