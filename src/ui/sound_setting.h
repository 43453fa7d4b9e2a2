#pragma once
// The sound setting of the save record drives the engine-wide output volume: on only when
// use_sound is exactly 1, so a stray value from a save file plays nothing.
namespace SoundSetting {

bool IsOn();
void Apply();

}  // namespace SoundSetting
