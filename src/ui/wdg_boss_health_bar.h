#pragma once
// The boss's health: two fills over each other. A hit cuts the front fill at once and lets
// the back one follow, so the lost part shows for a moment; healing moves the back fill at
// once and grows the front one. It fades in when the fight begins (the player crosses the
// finish), so the ride's screen stays clear; gone with the boss's last hit point.
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "src/core/event/payloads.h"
#include "src/gameplay/g_model.h"

class Wdg_BossHealthBar : public GModel {
public:
  static constexpr float FillTime = 0.5f;
  static constexpr float ShowTime = 0.3f;

  eng::Ref<eng::SceneObject> fill, fillDelay;  // scaled along x from their left edges
  // Hidden until the fight.
  eng::Ref<eng::ui::CanvasGroup> canvas;

  void Awake() override;
  void Start() override;

private:
  void OnDamage(const BossRecieveDamagePtr& d);
};
