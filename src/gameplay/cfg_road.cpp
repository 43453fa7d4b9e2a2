#include "src/gameplay/cfg_road.h"

float CfgRoad::GetUpOffset(float) const { return 0.0f; }
