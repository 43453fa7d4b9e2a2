#pragma once
// Scenes by name. Load replaces the whole scene at the end of the frame; objects marked
// DontDestroyOnLoad move into the new scene.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/scene.h"

namespace eng {

class SceneManager {
public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();

  // The running engine's scenes; the engine installs its own for its lifetime (null: none).
  static SceneManager& Current();
  static void Install(SceneManager* scenes);
  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  std::vector<std::string> Names() const;

  // Queues the switch; the last call of a frame wins. An unknown name is logged and ignored.
  void Load(const std::string& name);
  bool HasPending() const { return !pending_.empty(); }
  const std::string& pending() const { return pending_; }

  Scene& active() { return *active_; }
  const std::string& activeName() const { return active_->name(); }

  // Unload the current scene and build the named one now (start-up, end of frame).
  bool LoadNow(const std::string& name);
  bool ApplyPending();

  // Hooks for the engine's systems (physics, UI) to forget a scene's objects.
  std::function<void(Scene&)> onUnloading;
  std::function<void(Scene&)> onLoaded;

private:
  std::map<std::string, Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::string pending_;
};

}  // namespace eng
