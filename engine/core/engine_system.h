#pragma once
// A piece of the engine that takes part in the frame: platform events, physics, tweens,
// rendering. Systems run in the order they were added, inside each phase.

namespace eng {

class Engine;
class Scene;

class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  virtual void OnPlatformEvents(Engine&) {}  // the backend reads its events into Input
  virtual void OnInputReady(Engine&) {}      // input complete: pointer events to the UI
  virtual void OnPhysics(Engine&) {}         // physics step and trigger contacts
  virtual void OnTasks(Engine&) {}           // tweens, after the timed tasks
  virtual void OnRender(Engine&) {}
  virtual void OnFrameEnd(Engine&) {}  // after destroys and the scene switch
  virtual void OnSceneUnloading(Engine&, Scene&) {}
  virtual void OnSceneLoaded(Engine&, Scene&) {}
};

}  // namespace eng
