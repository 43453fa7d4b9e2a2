/*
 * Fills the window once from the coin manager: unearned stars get the empty sprite and a timed
 * task counts the award up. Without a manager it shows three stars and an award of 0.
 */
#include "src/ui/win_victory.h"

#include <cmath>
#include <string>

#include "engine/object/scene.h"
#include "src/core/m_task.h"
#include "src/core/scene_loader.h"
#include "src/gameplay/coin_manager.h"

void Win_Victory::Start() {
  if (nextBtn) nextBtn->onClick += [] { SceneLoader::Menu(); };
  const int32_t earned = coin() ? coin()->Stars() : 3;
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i] && int32_t(i) >= earned) stars[i]->sprite = emptyStar;
  if (!coinAward) return;
  const int32_t award = coin() ? coin()->PrintCount() : 0;
  eng::Ref<eng::ui::Text> text = coinAward;
  MTask::Run(
      this, 0, CountUpTime,
      [text, award](float t) {
        // With an award of 7, t 0.5 gives 3.5, which lround turns into 4.
        if (text) text->text = std::to_string(int32_t(std::lround(float(award) * t)));
      },
      [text, award] {
        if (text) text->text = std::to_string(award);
      });
}

void Win_Victory::DestroyWindow() { scene().Destroy(sceneObject()); }
