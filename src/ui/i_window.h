#pragma once
// A window of the window manager. Every window closes by destroying its own object with all
// its children; the destruction takes effect at the end of the frame, so a button handler
// of the window that opened another one runs to its end.
class IWindow {
public:
  virtual ~IWindow() = default;
  // Called by the window factory only.
  virtual void DestroyWindow() = 0;
};
