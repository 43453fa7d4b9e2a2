// Sections: window and context; the frame's events (window, mouse, touch, keys, joysticks).
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/touch_mouse.h"

namespace eng {

// Owns the window, its GL context and the two SDL subsystems. OpenWindow creates it right after
// SDL_InitSubSystem succeeds, so a later failure there undoes whatever exists by dropping the
// pointer. The context must go before its window, and the subsystems last.
struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
  }
};

namespace {

// Touch fingers get ids from here up; the mouse is finger 0.
constexpr int64_t FirstTouchFinger = 1;
constexpr int MaxJoysticks = 3;
// SDL marks the mouse events it makes from touches; a browser's own come unmarked.
#ifdef __EMSCRIPTEN__
constexpr bool UnmarkedMouseFromTouch = true;
#else
constexpr bool UnmarkedMouseFromTouch = false;
#endif

// Gives SDL's name in lower case: "Left Shift" becomes "left shift". Presses and releases must
// both take their names from here, or they would not match.
std::string KeyName(SDL_Keycode sym) {
  // Android's back button is the escape key of the game.
  if (sym == SDLK_AC_BACK) return "escape";
  std::string name = SDL_GetKeyName(sym);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

}  // namespace

// Looks only at the environment, so true does not promise that the display can be reached. A
// variable set to an empty string counts as unset.
bool SdlPlatform::DisplayLikely() {
  auto set = [](const char* v) {
    const char* s = std::getenv(v);
    return s && *s;
  };
  return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Returns null on failure. The driver hint must be set before SDL_InitSubSystem and the GL
// attributes before SDL_CreateWindow, as SDL reads them there.
std::shared_ptr<SdlWindow> SdlPlatform::OpenWindow(const Config& config, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!DisplayLikely()) {
    error = "no DISPLAY or WAYLAND_DISPLAY, and SDL_VIDEODRIVER is not set";
    return nullptr;
  }
#endif
#if defined(__linux__) && !defined(__ANDROID__)
  // Only the desktops the environment names: SDL would otherwise fall back to its offscreen
  // driver when the named display cannot be reached, and the game would run unseen. A
  // driver the user chose stays as it is.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    // SDL tries the list from left to right: both variables set give "wayland,x11". It cannot be
    // empty here, since DisplayLikely has passed without SDL_VIDEODRIVER.
    std::string drivers = wayland && *wayland ? "wayland" : "";
    if (x11 && *x11) drivers += drivers.empty() ? "x11" : ",x11";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
#endif
  // Touches must not also arrive as mouse clicks, nor clicks as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  auto w = std::make_shared<SdlWindow>();
#ifdef __EMSCRIPTEN__
  // The browser's WebGL2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // A tall window must still fit a small or landscape desktop: scale it down, keep its shape.
  int width = config.width, height = config.height;
  SDL_Rect usable;
  bool desktop = std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
  // For 540x960 on a usable height of 760, k is 720 / 960 = 0.75 and the window becomes 405x720.
  // Only the height is compared; a failed query leaves the configured size.
  if (desktop && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
      height > usable.h - 40 && usable.h > 200) {
    float k = float(usable.h - 40) / float(height);
    width = std::max(1, int(float(width) * k));
    height = std::max(1, int(float(height) * k));
  }
  w->window =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  w->context = SDL_GL_CreateContext(w->window);
  if (!w->context) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window, w->context);
  // Runs with the new context current, so the check may call GL. On a refusal w is dropped, and
  // the window and context with it.
  if (config.contextUsable && !config.contextUsable(error)) return nullptr;
  log::Info(std::string("Platform> SDL window ") + std::to_string(width) + "x" +
            std::to_string(height) + ", video driver " + SDL_GetCurrentVideoDriver());
  return w;
}

SdlPlatform::SdlPlatform(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {
#ifdef __EMSCRIPTEN__
  // A hidden page runs no more frames, and a phone may end it there: SDL's event for it would
  // wait until the page came back, so the game pauses (and saves what it saves then) at once.
  emscripten_set_visibilitychange_callback(
      this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
        static_cast<SdlPlatform*>(self)->OnPageVisibility(e->hidden != 0);
        return false;
      });
#endif
}

// The browser's callback holds a raw pointer to this object, so it is removed first. The joysticks
// are closed before window_ is released, because the last reference to it shuts down SDL's
// joystick subsystem.
SdlPlatform::~SdlPlatform() {
#ifdef __EMSCRIPTEN__
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
#endif
  for (auto& [id, j] : joysticks_) SDL_JoystickClose(static_cast<SDL_Joystick*>(j));
}

// Whoever holds this shares the SdlWindow, so the GL context can outlive the platform object.
std::shared_ptr<void> SdlPlatform::contextKeepAlive() const { return window_; }

void SdlPlatform::Present() { SDL_GL_SwapWindow(window_->window); }

void SdlPlatform::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A pair with a zero in it is skipped, so the last good size stays. On a high-DPI display 540
// points may come with 1080 pixels, a dpiScale of 2.
void SdlPlatform::UpdateScreen(Engine& engine) {
  Screen& s = engine.screen();
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_->window, &w, &h);
  SDL_GL_GetDrawableSize(window_->window, &pw, &ph);
  if (w > 0 && h > 0) {
    s.width = w;
    s.height = h;
  }
  if (pw > 0 && ph > 0) {
    s.pixelWidth = pw;
    s.pixelHeight = ph;
  }
}

// Maps SDL's pair of touch device and finger to the game's id, or gives -1 for an unknown pair
// unless `create` is set. Fingers still on the glass after ReleaseAllFingers are unknown, so their
// moves and lifts are ignored until they touch anew.
int64_t SdlPlatform::TouchFinger(int64_t touch, int64_t finger, bool create) {
  auto key = std::make_pair(touch, finger);
  if (auto it = touchIds_.find(key); it != touchIds_.end()) return it->second;
  if (!create) return -1;
  // The smallest free id, so ids stay small and are reused as fingers lift.
  int64_t id = FirstTouchFinger;
  // With 1 and 3 taken this stops at 2. The break leaves before the loop's ++id could step past
  // the free id.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [k, v] : touchIds_)
      if (v == id) taken = true;
    if (!taken) break;
  }
  touchIds_[key] = id;
  return id;
}

void SdlPlatform::ReleaseAllFingers(Engine& engine) {
  Input& in = engine.input();
  std::vector<Finger> held = in.fingers();
  for (const Finger& f : held)
    if (f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled)
      in.FingerUp(f.id, f.position);
  // With the ids and the mouse press forgotten, late moves and releases of these fingers are
  // dropped, so none gets a second FingerUp.
  touchIds_.clear();
  mouseDown_ = false;
}

// False natively, by the constant alone. It is asked only at a press: a refused one does not set
// mouseDown_, and without that the moves and release after it are dropped too.
bool SdlPlatform::MouseFromTouch(uint32_t pressMs) const {
  return UnmarkedMouseFromTouch && MouseFollowsTouch(pressMs, lastTouchMs_, !touchIds_.empty());
}

// The browser may call this between frames. If there is no engine_ yet, the flag is kept and the
// UpdatePause at the end of OnPlatformEvents applies it.
void SdlPlatform::OnPageVisibility(bool hidden) {
  log::Info(hidden ? "Platform> page hidden" : "Platform> page shown");
  pageHidden_ = hidden;
  if (engine_) UpdatePause(*engine_);
}

// Merges three reasons into one state and reports only its changes: losing focus and then being
// minimized sends one pause, and the resume waits until all three have cleared.
void SdlPlatform::UpdatePause(Engine& engine) {
  bool paused = !focused_ || minimized_ || pageHidden_;
  if (paused == paused_) return;
  paused_ = paused;
  // A finger held when the window goes away would otherwise drag for ever.
  if (paused) ReleaseAllFingers(engine);
  engine.SendApplicationPause(paused);
}

// Brings the swap interval and screen size up to date, drains SDL's queue into Input, then settles
// the pause once. Focus lost and regained within one drain therefore sends no pause.
void SdlPlatform::OnPlatformEvents(Engine& engine) {
  engine_ = &engine;
  int wantInterval = engine.vSyncCount() > 0 ? 1 : 0;
  if (wantInterval != appliedSwapInterval_) {
    SDL_GL_SetSwapInterval(wantInterval);
    appliedSwapInterval_ = wantInterval;
  }
  UpdateScreen(engine);
  Input& in = engine.input();
  const Screen& scr = engine.screen();
  // SDL counts y down from the top, the game up from the bottom: at height 960, y 100 becomes 860.
  // scr is a reference, so events after a resize in the loop use the new height.
  auto toPoints = [&](int x, int y) { return glm::vec2(float(x), float(scr.height - y)); };
  // SDL gives touches as fractions of the window: (0.25, 0.25) on 540x960 becomes (135, 720).
  auto touchPoints = [&](float x, float y) {
    return glm::vec2(x * float(scr.width), (1.0f - y) * float(scr.height));
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine.Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreen(engine);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            MouseFromTouch(e.button.timestamp))
          break;
        mouseDown_ = true;
        in.FingerDown(0, toPoints(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        in.FingerMove(0, toPoints(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_)
          break;
        mouseDown_ = false;
        in.FingerUp(0, toPoints(e.button.x, e.button.y));
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports its amounts with the opposite sign; this turns them back.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        in.Wheel(glm::vec2(float(e.wheel.x), float(e.wheel.y)) * flip, toPoints(x, y));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        lastTouchMs_ = e.tfinger.timestamp;
        glm::vec2 p = touchPoints(e.tfinger.x, e.tfinger.y);
        int64_t id = TouchFinger(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN)
          in.FingerDown(id, p);
        else if (e.type == SDL_FINGERMOTION)
          in.FingerMove(id, p);
        else {
          in.FingerUp(id, p);
          touchIds_.erase({e.tfinger.touchId, e.tfinger.fingerId});
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        in.KeyDown(KeyName(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        in.KeyUp(KeyName(e.key.keysym.sym));
        break;
      case SDL_JOYDEVICEADDED: {
        // Takes the lowest free slot: with 1 pulled out and 2 still in, the next joystick gets 1.
        // When all are used the device is not opened, and its button events find no slot.
        int slot = 1;
        while (slot <= MaxJoysticks && std::any_of(joystickSlots_.begin(), joystickSlots_.end(),
                                                   [&](auto& kv) { return kv.second == slot; }))
          ++slot;
        if (slot > MaxJoysticks) break;
        // Here `which` is a device index; in the removal and button events it is the instance id,
        // the key of both maps.
        SDL_Joystick* j = SDL_JoystickOpen(e.jdevice.which);
        if (!j) break;
        int id = SDL_JoystickInstanceID(j);
        // Opening a joystick that is already open only raises SDL's use count. This close takes
        // that back, and the first entry stays.
        if (joysticks_.count(id)) {
          SDL_JoystickClose(j);
          break;
        }
        joysticks_[id] = j;
        joystickSlots_[id] = slot;
        log::Info("Platform> joystick " + std::to_string(slot) + ": " + SDL_JoystickName(j));
        break;
      }
      case SDL_JOYDEVICEREMOVED: {
        int id = e.jdevice.which;
        if (auto it = joysticks_.find(id); it != joysticks_.end()) {
          int slot = joystickSlots_[id];
          SDL_Joystick* j = static_cast<SDL_Joystick*>(it->second);
          // Lets go of buttons still held, so none stays down under a slot the next joystick may
          // take over. This needs the open handle, so the close comes after.
          for (int b = 0; b < SDL_JoystickNumButtons(j); ++b)
            if (in.GetJoystickButton(slot, b)) in.JoystickButton(slot, b, false);
          SDL_JoystickClose(j);
          joysticks_.erase(it);
          joystickSlots_.erase(id);
        }
        break;
      }
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        if (auto it = joystickSlots_.find(e.jbutton.which); it != joystickSlots_.end())
          in.JoystickButton(it->second, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
        break;
      default:
        break;
    }
  }
  UpdatePause(engine);
}

}  // namespace eng
