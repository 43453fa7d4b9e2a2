/*
 * LateUpdate() watches the ball count and hands a change to OnChangeCount(), which writes the text
 * and tweens the bar. Start() also sets up the delayed tutorial fade-in and the reaction to a
 * missed shot.
 */
#include "src/ui/wdg_bullet_stack.h"

#include <string>

#include "engine/anim/tweens.h"
#include "engine/ui/intro_animation.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/m_task.h"
#include "src/gameplay/balls_manager.h"

void Wdg_BulletStack::Start() {
  if (G::isTutorEnable) {
    if (canvas) canvas->alpha = 0;
    MTask::Run(this, TutorDelay, [this] {
      MTask::Run(
          this, 0, FadeInTime,
          [this](float t) {
            if (canvas) canvas->alpha = t;
            transform().localScale = glm::vec3(popUpCurve.Evaluate(t));
          },
          [this] {
            if (canvas) canvas->alpha = 1;
            transform().localScale = glm::vec3(1.0f);
          });
    });
  }
  BallsManager* balls = ballsManager();
  // Shown directly because LateUpdate() acts only on a difference from shown_, which starts at 0:
  // a first count of 0 would otherwise never be written.
  OnChangeCount(balls ? balls->CurrCount : 0, 0);
  Eve().OnPlayerShot.AddListener(this, [this](PlayerShot s) {
    if (!s.isMissShot) return;
    if (auto* intro = sceneObject().GetComponent<eng::ui::IntroAnimation>()) intro->ResetToStart();
    sceneObject().SetActive(false);
    sceneObject().SetActive(true);
  });
}

void Wdg_BulletStack::LateUpdate() {
  BallsManager* balls = ballsManager();
  if (balls && balls->CurrCount != shown_) OnChangeCount(balls->CurrCount, shown_);
}

void Wdg_BulletStack::OnChangeCount(int32_t jcount, int32_t) {
  shown_ = jcount;
  if (coinCount) coinCount->text = std::to_string(jcount);
  if (!coinBar) return;
  BallsManager* balls = ballsManager();
  int groups = balls ? balls->GroupCount() : 0;
  // The height is balls per group: 30 balls over 10 groups give 3. With no groups the count itself
  // is used, which avoids a division by zero.
  float height = groups == 0 ? float(jcount) : float(jcount) / float(groups);
  eng::Transform& bar = coinBar->transform();
  eng::Tweens::Kill(&bar);
  eng::Tweens::ScaleY(bar, height, BarTime);
}
