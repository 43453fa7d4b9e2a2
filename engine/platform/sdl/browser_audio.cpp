#include "engine/platform/sdl/browser_audio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// AL is emscripten's OpenAL; its contexts each hold a Web Audio context. Listening on the
// window in the capture phase sees the events before the canvas' handlers can stop them.
EM_JS(void, mw_resume_audio_on_gesture, (), {
  var events = [ "pointerup", "touchend", "mouseup", "click", "keydown", "keyup" ];
  function audioContexts() {
    var list = [];
    if (typeof AL == "undefined" || !AL.contexts) return list;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state != "closed") list.push(c.audioCtx);
    }
    return list;
  }
  function resume() {
    var all = audioContexts();
    var waiting = all.filter(function(ac) { return ac.state != "running"; });
    if (all.length > 0 && waiting.length == 0) {
      events.forEach(function(name) { window.removeEventListener(name, resume, true); });
      return;
    }
    waiting.forEach(function(ac) { ac.resume().catch(function(){}); });
  }
  events.forEach(function(name) { window.addEventListener(name, resume, true); });
});

}  // namespace

namespace eng::sdl {

void ResumeAudioOnGesture() { mw_resume_audio_on_gesture(); }

}  // namespace eng::sdl

#else

namespace eng::sdl {

void ResumeAudioOnGesture() {}

}  // namespace eng::sdl

#endif
