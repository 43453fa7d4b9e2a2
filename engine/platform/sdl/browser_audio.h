#pragma once
// A browser keeps a page's audio suspended until the player acts on it, and only some
// events count: a tap's end, a key, a click (not a touch's start when it becomes a drag).
// This resumes the audio contexts of emscripten's OpenAL on each such event until they all
// run. Natively nothing.
namespace eng::sdl {

void ResumeAudioOnGesture();

}  // namespace eng::sdl
