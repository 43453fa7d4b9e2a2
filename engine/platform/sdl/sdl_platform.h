#pragma once
// The desktop (and Android) platform: an SDL window with an OpenGL 3.3 core context, its
// events read into the engine's Input each frame, the screen size, app pause on focus loss
// or minimise, F11 fullscreen, joysticks opened as they are plugged in.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/engine_system.h"

namespace eng {

struct SdlWindow;

class SdlPlatform : public EngineSystem {
public:
  struct Config {
    std::string title;  // the program's name
    int width = 540;    // points, portrait
    int height = 960;
    // Asked with the new context current: false (and why) when the renderer cannot use it;
    // then no window is opened. The GL renderer's ContextUsable.
    std::function<bool(std::string& error)> contextUsable;
  };

  // The window with its current GL context; null and a reason when there is no display or
  // no suitable context.
  static std::shared_ptr<SdlWindow> OpenWindow(const Config& config, std::string& error);
  explicit SdlPlatform(std::shared_ptr<SdlWindow> window);
  ~SdlPlatform() override;

  SystemOrder order() const override { return SystemOrder::Platform; }
  void OnPlatformEvents(Engine& engine) override;
  // Shows the frame just drawn.
  void Present();
  // Keeps the window and its GL context alive for as long as the renderer holds it.
  std::shared_ptr<void> contextKeepAlive() const;
  void ToggleFullscreen();

  // True when SDL's video can start here: a display, or a driver chosen explicitly.
  static bool DisplayLikely();

private:
  void UpdateScreen(Engine& engine);
  int64_t TouchFinger(int64_t touch, int64_t finger, bool create);
  void ReleaseAllFingers(Engine& engine);
  bool MouseFromTouch(uint32_t pressMs) const;
  void UpdatePause(Engine& engine);
  void OnPageVisibility(bool hidden);

  std::shared_ptr<SdlWindow> window_;
  int appliedSwapInterval_ = -1;
  bool focused_ = true;
  bool minimized_ = false;
  bool paused_ = false;
  // The browser: the page hidden, and the engine of the last frame, for pausing at once.
  bool pageHidden_ = false;
  Engine* engine_ = nullptr;
  bool mouseDown_ = false;
  std::optional<uint32_t> lastTouchMs_;                      // SDL's time of the last touch event
  std::map<std::pair<int64_t, int64_t>, int64_t> touchIds_;  // (device, finger) -> our finger id
  std::map<int, int> joystickSlots_;                         // SDL instance id -> 1..3
  std::map<int, void*> joysticks_;                           // SDL instance id -> SDL_Joystick*
};

}  // namespace eng
