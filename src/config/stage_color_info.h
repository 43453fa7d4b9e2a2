#pragma once
// Floor, border and sky colours of a stage, under "colorInfo" of the level file.
#include <glm/vec3.hpp>

struct StageColorInfo {
  glm::vec3 floor{0.0f};
  glm::vec3 border{0.0f};
  glm::vec3 sky{0.0f};

  static void Fields(auto& self, auto& f) {
    f("floor", self.floor);
    f("border", self.border);
    f("sky", self.sky);
  }
};
