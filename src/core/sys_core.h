#pragma once
// The start-up component of the loader scene. Its frame-rate setting is shared by the
// round and the editor as well.
#include "engine/object/component.h"

class SysCore : public eng::Component {
public:
  static constexpr int TargetFrameRate = 60;
  // 60 frames per second, vertical sync off.
  static void SetupFrameRateGlobal();
};
