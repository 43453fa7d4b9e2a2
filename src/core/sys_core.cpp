#include "src/core/sys_core.h"

#include "engine/core/engine.h"

void SysCore::SetupFrameRateGlobal() {
  auto& e = eng::Engine::Current();
  e.SetTargetFrameRate(TargetFrameRate);
  e.SetVSyncCount(0);
}
