#pragma once
// The fight's effects: the boss's hurt splash, the bolt and its hit on the player, the
// boss's burst, the heal crosses and the sparks off an armour plate. Each effect but the
// bolt plays once and removes itself; its root's particles live longest, so the root goes
// last and takes its helpers with it. Registered by BossTemplates::Register.

namespace BossEffects {

void Register();

}  // namespace BossEffects
