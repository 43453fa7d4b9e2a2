/*
 * Keeps builders by scene name and swaps the active scene for a newly built one. Load only records
 * a name; ApplyPending consumes it later through LoadNow, which can also be called directly.
 */
#include "engine/object/scene_manager.h"

#include <cassert>

#include "engine/log/log.h"
#include "engine/log/safe_call.h"

namespace eng {
namespace {
SceneManager* gCurrent = nullptr;
}

SceneManager& SceneManager::Current() {
  assert(gCurrent && "no engine: create an eng::Engine before using its scenes");
  return *gCurrent;
}

void SceneManager::Install(SceneManager* scenes) { gCurrent = scenes; }

SceneManager::SceneManager() : active_(std::make_unique<Scene>("")) {}

void SceneManager::Register(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  return out;
}

void SceneManager::Load(const std::string& name) {
  if (!Has(name)) {
    log::Error("SceneManager> no scene named '" + name +
               "': register it with SceneManager::Register");
    return;
  }
  pending_ = name;
}

bool SceneManager::ApplyPending() {
  if (pending_.empty()) return false;
  // Taken out before loading, so a Load made by a hook or the builder queues the next switch
  // instead of being cleared.
  std::string name = std::move(pending_);
  pending_.clear();
  return LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    log::Error("SceneManager> no scene named '" + name +
               "': register it with SceneManager::Register");
    return false;
  }
  if (onUnloading) onUnloading(*active_);
  std::vector<std::unique_ptr<SceneObject>> kept = active_->Unload();
  active_ = std::make_unique<Scene>(name);
  // Kept objects move in before the builder runs, so it can already find them.
  for (auto& o : kept) active_->Adopt(std::move(o));
  // The copy keeps the running function alive if the builder registers its own name again.
  Builder builder = it->second;
  SafeCall("SceneManager.Build '" + name + "'", [&] { builder(*active_); });
  if (onLoaded) onLoaded(*active_);
  return true;
}

}  // namespace eng
