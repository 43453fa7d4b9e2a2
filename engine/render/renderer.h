#pragma once
// Base of the components that put something on screen. The render system asks each active
// one, per camera, to add its items; this must not change the scene.
#include "engine/object/component.h"

namespace eng {

struct CameraPass;

class Renderer : public Component {
public:
  virtual void Collect(CameraPass& pass) const = 0;
};

}  // namespace eng
