#pragma once
// Shows the number of frames drawn in the last second, refreshed once a second.
#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/object.h"

namespace eng::ui {
class Text;
}

class FpsMeter : public eng::Component {
public:
  eng::Ref<eng::ui::Text> txtFPS;
  // Real time of the next display, frames since the last one.
  float nextTick = 0;
  int32_t count = 0;

  void Start() override;
  void LateUpdate() override;
};
