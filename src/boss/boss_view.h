#pragma once
// The boss as seen: it bobs, reports balls that reach its body, brings out its gun with an
// alarm, fires a bolt at the player, shakes and bleeds when hit, bursts when killed and
// grins when it wins. Driven by the boss model only.
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/tween.h"
#include "engine/event/multicast.h"
#include "engine/object/scene_object.h"
#include "src/boss/i_boss_view.h"
#include "src/gameplay/g_model.h"

namespace eng {
class TextMesh;
}

class BossView : public GModel, public IBossView {
public:
  static constexpr float BobHeight = 0.25f;
  static constexpr float BobRate = 3;  // radians per second
  static constexpr glm::vec3 PivotOffset{0, 3, 0};
  static constexpr float GunShownFor = 4;
  static constexpr float RecoilTime = 0.2f;
  static constexpr float ShotVolume = 1.1f;
  // The bolt aims where the player would be after this long at cruising speed, this high.
  static constexpr float ShotLead = 0.2f;
  static constexpr float ShotHeight = 0.6f;

  eng::Ref<eng::SceneObject> gunKeeper;
  eng::Ref<eng::SceneObject> stvol;
  eng::Ref<eng::SceneObject> fireHole;
  eng::Ref<eng::SceneObject> face;
  eng::Ref<eng::SceneObject> body;
  eng::Ref<eng::SceneObject> bodyShake;
  eng::AnimationCurve cv;  // barrel recoil offset over the recoil's 0..1
  eng::Ref<eng::TextMesh> textHP;
  std::string fxBlood, fxBloodNOAH, fxCrush, fxFireBolt, fxHealCross;

  void ActivateGunFire(float delaySec) override;
  void DisactivateGunFire() override;
  void PlayerShot(bool isCrit) override;
  void Heal() override;
  void BossShot() override;
  void Exploid() override;
  void Victory() override;
  void SetColor(int) override {}
  glm::vec3 GetPivot() const override;
  void AddOnHit(HitHandler h) override { OnHit += std::move(h); }
  void RemoveOnHit(const HitHandler& h) override { OnHit -= h; }

  bool isGunSequenceRunning() const { return prepareFireSeq.IsActive(); }

  void Update() override;
  // The body's contact volume sits on this object.
  void OnTriggerEnter(eng::Collider& other) override;

private:
  eng::Multicast<eng::Collider&> OnHit;
  eng::Sequence prepareFireSeq;
};
