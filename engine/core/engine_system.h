#pragma once
// A piece of the engine that takes part in the frame: platform events, physics, sound,
// tweens, rendering. The frame runs its phases in the order below (engine.cpp lists them);
// inside each phase the systems run in their SystemOrder.

namespace eng {

class Engine;
class Scene;

// Where a system runs among the others, in every phase it takes part in. The engine keeps
// its systems in this order whatever order they were added in; systems of one place keep
// the order they were added in.
enum class SystemOrder {
  Platform,  // the backend's events open the frame
  Game,      // the program's own systems (the default), e.g. drivers that press like a player
  UiEvents,  // pointer events to the UI, once the input is complete
  Physics,   // the step and the trigger contacts
  Audio,     // after the contacts, so a sound they start advances in the same frame
  Network,   // the HTTP callbacks
  Tweens,
  Particles,  // after the tweens have moved the emitters
  UiLayout,   // the UI's 2D list
  Render,     // draws what every system before it filled, then presents
};

class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  virtual SystemOrder order() const { return SystemOrder::Game; }

  virtual void OnPlatformEvents(Engine&) {}  // the backend reads its events into Input
  virtual void OnInputReady(Engine&) {}      // input complete: pointer events to the UI
  virtual void OnPhysics(Engine&) {}         // physics step and trigger contacts
  virtual void OnAudio(Engine&) {}           // sound voices move on by the real frame time
  virtual void OnNetwork(Engine&) {}         // downloads, after the timed tasks
  virtual void OnTasks(Engine&) {}           // tweens and particles
  virtual void OnRender(Engine&) {}
  virtual void OnFrameEnd(Engine&) {}  // after destroys and the scene switch
  virtual void OnSceneUnloading(Engine&, Scene&) {}
  virtual void OnSceneLoaded(Engine&, Scene&) {}
};

}  // namespace eng
