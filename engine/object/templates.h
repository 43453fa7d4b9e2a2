#pragma once
// Templates: named functions that build an object tree. "Clone the template" means
// Instantiate. The registry is process-wide; the game fills it once at start.
#include <functional>
#include <string>

namespace eng {

class Scene;
class SceneObject;

namespace Templates {

using Builder = std::function<SceneObject&(Scene&, SceneObject* parent)>;

void Register(const std::string& name, Builder builder);
bool Has(const std::string& name);
// The new object tree, or nullptr when no template has that name.
SceneObject* Instantiate(const std::string& name, Scene& scene, SceneObject* parent = nullptr);
SceneObject* Instantiate(const std::string& name, SceneObject* parent = nullptr);

}  // namespace Templates
}  // namespace eng
