#pragma once
// The GL entry points: libepoxy's on the desktop, GLES 3 (WebGL2) in the browser, where the
// context is always OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

// True for desktop OpenGL, false for OpenGL ES (and WebGL).
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The context's version as 10 * major + minor (33 for 3.3).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace eng::gl
