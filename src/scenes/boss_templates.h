#pragma once
// The boss fight's templates: the ring boss (body, face, gun and its animation), the three
// armour pieces the level files name, the thrown ball, the bolt and the fight's effects.
// Registered once by name.

namespace BossTemplates {

constexpr const char* RingBoss = "Boss_Ring";
constexpr const char* PlateNarrow = "brona_plate_narrow";
constexpr const char* PlateWide = "brona_plate_wide";
constexpr const char* HalfRing = "brona_half_ring";
constexpr const char* Ball = "FireColorBall";
constexpr const char* FxBlood = "fx_boss_blood";
constexpr const char* FxBloodNoah = "fx_boss_blood_noah";
constexpr const char* FxCrush = "fx_boss_crush";
constexpr const char* FxFireBolt = "fx_fire_bolt";
constexpr const char* FxHealCross = "fx_heal_cross";
constexpr const char* FxImpactBrona = "fx_impact_brona";

// The gun's animation: the holder slides out of the body, then the aim may start.
constexpr const char* GunOutState = "gun_out";
constexpr float GunOutTime = 0.6f;

void Register();

}  // namespace BossTemplates
