#pragma once
// A tool kit as the editor sees it: the panel it shows, the cursor it follows, and its end.
#include <glm/vec3.hpp>

namespace eng {
class SceneObject;
}

class IEdToolKit {
public:
  virtual ~IEdToolKit() = default;
  // The root of the kit's control panel (nullptr once destroyed).
  virtual eng::SceneObject* GetVControl() = 0;
  // The editor's snapped cursor position; the simple kit may place an item at once.
  virtual void SetCursorPos(const glm::vec3& pos) = 0;
  // Destroys the panel and the preview, if any.
  virtual void DestroyIt() = 0;
};
