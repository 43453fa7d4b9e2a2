/*
 * Emmit() clones an icon and chains two tasks on it: a spring to a random spot, then a flight to
 * the goal, after which the callback runs and the icon is destroyed. The icon owns both tasks, and
 * positions are screen points throughout.
 */
#include "src/ui/wdg_collect_item.h"

#include <cmath>

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/random/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "src/core/m_task.h"

namespace {

glm::vec2 ScreenPoint(const eng::Ref<eng::SceneObject>& o, glm::vec2 fallback) {
  if (!o) return fallback;
  auto* rt = o->GetComponent<eng::ui::RectTransform>();
  return rt ? rt->ScreenPosition() : fallback;
}

}  // namespace

void Wdg_CollectItem::Emmit(std::function<void()> onDoneMoveCoin) {
  eng::Transform* parent = transform().parent();
  eng::SceneObject* icon = eng::Templates::Instantiate(
      itemIcon, scene(), parent ? &parent->sceneObject() : &sceneObject());
  if (!icon) return;
  auto* rt = icon->GetComponent<eng::ui::RectTransform>();
  if (!rt) {
    scene().Destroy(*icon);
    return;
  }
  // The offsets are canvas units; the positions below are screen points.
  eng::ui::Canvas* canvas = rt->FindCanvas();
  float units = canvas ? canvas->ScaleFactor() : 1.0f;
  glm::vec2 from = ScreenPoint(start, rt->ScreenPosition());
  // The random offset is scaled to the screen: at a scale factor of 2, 100 canvas units become 200
  // screen points.
  glm::vec2 spring = from + glm::vec2(float(eng::Random::Range(-SpreadX, SpreadX)),
                                      float(eng::Random::Range(-SpreadY, SpreadY))) *
                                units;
  float s = 0.5f + 0.5f * eng::Random::value();
  rt->SetScreenPosition(from);
  icon->transform().localScale = glm::vec3(0.0f);

  eng::Ref<eng::ui::RectTransform> fly(rt);
  eng::Ref<eng::SceneObject> startRef = start, goalRef = goal;
  MTask::Run(
      icon, 0, SpringTime,
      [fly, startRef, spring, s](float t) {
        if (!fly) return;
        // The fourth root makes a fast burst that slows down: t = 0.0625 already gives u = 0.5.
        // The same u grows the icon from nothing to its random size s, between half and full.
        float u = std::pow(t, 0.25f);
        glm::vec2 a = ScreenPoint(startRef, spring);
        fly->SetScreenPosition(a + (spring - a) * u);
        fly->transform().localScale = glm::vec3(s * u);
      },
      [fly, goalRef, spring, done = std::move(onDoneMoveCoin)] {
        if (!fly) return;
        glm::vec2 end = ScreenPoint(goalRef, spring);
        eng::SceneObject* o = &fly->sceneObject();
        MTask::Run(
            o, 0, FlightTime,
            [fly, spring, end](float t) {
              if (fly) fly->SetScreenPosition(spring + (end - spring) * std::sqrt(t));
            },
            [fly, done] {
              // The callback comes first and could remove the icon, so fly is tested again before
              // the destroy.
              if (done) done();
              if (fly) fly->scene().Destroy(fly->sceneObject());
            });
      });
}
