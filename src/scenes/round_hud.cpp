#include "src/scenes/round_hud.h"

namespace RoundHud {

void Build(eng::Scene&, eng::SceneObject&) {}

}  // namespace RoundHud
