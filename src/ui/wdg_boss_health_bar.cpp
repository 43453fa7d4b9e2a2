/*
 * Each damage event sets one fill to the new health ratio at once and tweens the other to it; the
 * direction of the change decides which is which.
 */
#include "src/ui/wdg_boss_health_bar.h"

#include "engine/anim/tweens.h"
#include "engine/object/scene.h"
#include "src/boss/i_boss.h"
#include "src/core/event/game_event_system.h"

void Wdg_BossHealthBar::Awake() {
  Eve().OnBossRecieveDamage.AddListener(this, [this](BossRecieveDamagePtr d) { OnDamage(d); });
}

void Wdg_BossHealthBar::Start() {
  Eve().OnPlayerFinished.AddListener(this, [this](EmtyDataPtr) {
    // The tween's callbacks hold their own Ref to the group, so they stay valid if it goes before
    // the tween ends.
    eng::Ref<eng::ui::CanvasGroup> group = canvas;
    if (!group) return;
    eng::Tweens::Fade([group] { return group ? group->alpha : 1.0f; },
                      [group](float a) {
                        if (group) group->alpha = a;
                      },
                      1, ShowTime)
        .SetLink(sceneObject());
  });
}

void Wdg_BossHealthBar::OnDamage(const BossRecieveDamagePtr& d) {
  IBoss* boss = d ? d->boss : nullptr;
  if (!boss) return;
  if (boss->CurrHP() == 0.0f) {
    scene().Destroy(sceneObject());
    return;
  }
  if (!fill || !fillDelay) return;
  eng::Transform& front = fill->transform();
  eng::Transform& back = fillDelay->transform();
  // A tween still running from the last hit would overwrite the scale set below.
  eng::Tweens::Kill(&front);
  eng::Tweens::Kill(&back);
  float ratio = boss->CurrHP() / boss->MaxHP();
  bool damage = boss->CurrHP() < boss->PrevHP();
  // A drop from 80 to 60 of 100 puts the front fill at 0.6 at once, and the back one slides there
  // over FillTime.
  eng::Transform& now = damage ? front : back;
  now.localScale = {ratio, 1, 1};
  eng::Tweens::ScaleX(damage ? back : front, ratio, FillTime);
}
