#pragma once
// One template per sound resource of the round's sound table: an object with an audio
// source playing the clip of that name. The sound table clones them when a round starts.
namespace SoundTemplates {

void Register();

}  // namespace SoundTemplates
