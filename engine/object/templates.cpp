/*
 * Maps names to functions that build object trees; without a scene argument the tree goes into the
 * current SceneManager's active scene.
 */
#include "engine/object/templates.h"

#include <map>

#include "engine/object/scene_manager.h"

namespace eng::Templates {
namespace {
std::map<std::string, Builder>& Registry() {
  // Constructed on first use, so even a Register call during static initialisation finds it ready.
  static std::map<std::string, Builder> r;
  return r;
}
}  // namespace

void Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

bool Has(const std::string& name) { return Registry().count(name) != 0; }

SceneObject* Instantiate(const std::string& name, Scene& scene, SceneObject* parent) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return nullptr;
  return &it->second(scene, parent);
}

SceneObject* Instantiate(const std::string& name, SceneObject* parent) {
  return Instantiate(name, SceneManager::Current().active(), parent);
}

}  // namespace eng::Templates
