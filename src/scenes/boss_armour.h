#pragma once
// The boss's armour pieces: arcs of bevelled plates around the body, each kind turning in
// its own way. Registered by BossTemplates::Register.

namespace BossArmour {

// Each kind keeps to its own ring, so pieces of different kinds pass each other without
// their contact volumes meeting (a plate shows an impact for anything that enters it).
constexpr float NarrowRadius = 2.55f;
constexpr float WideRadius = 3.25f;
constexpr float HalfRingRadius = 4.0f;
constexpr float Thickness = 0.6f;  // of a plate's contact volume, across the ring
// Plates cover this band above the piece's root, which sits 1.5 above the boss's.
constexpr float Bottom = -0.3f, Top = 3.2f;

void Register();

}  // namespace BossArmour
