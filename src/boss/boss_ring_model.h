#pragma once
// The ring boss: its hit points, the armour ring built from the stage's boss record, the
// body hits that cost it a point each, and the gun, readied once, that aims at the player
// and kills it unless the boss dies first.
#include "engine/object/object.h"
#include "src/boss/i_boss.h"
#include "src/gameplay/g_model.h"

class BossView;
class AnimaEvents;
namespace eng {
class Collider;
}

class BossRingModel : public GModel, public IBoss {
public:
  // Where the armour pieces sit on the boss.
  static constexpr glm::vec3 RingOffset{0, 1.5f, 0};
  // How far beyond the finish line the boss stands.
  static constexpr float FinishGap = 30;
  // The delay before a miss readies the gun.
  static constexpr float MissGunDelay = 0.5f;

  eng::Ref<BossView> view;
  eng::Ref<AnimaEvents> animaEvents;

  float CurrHP() const override { return currHP_; }
  float PrevHP() const override { return prevHP_; }
  float MaxHP() const override { return maxHP_; }
  void Damage(int, float, bool) override {}
  void Exploid() override {}
  void ActivateGunFireAfter(float sec) override;
  glm::vec3 GetPivot() const override;
  bool isGunActive() const { return isGunActive_; }

  // The hit points a stage's boss starts with: one, plus hp per grouped coin.
  static float HealthFor(float hpPerCoin, int groupedCoins);

  void Start() override;

private:
  void OnRedCubeHit(eng::Collider& ball);
  void OnAimed();
  void CreateRing();
  void TellDamage();

  float currHP_ = 0, prevHP_ = 0, maxHP_ = 0;
  bool isGunActive_ = false;
};
