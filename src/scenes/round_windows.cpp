#include "src/scenes/round_windows.h"

namespace RoundWindows {

void Build(eng::Scene&, eng::SceneObject&) {}

}  // namespace RoundWindows
