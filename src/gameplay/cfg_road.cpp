/*
 * Reads the road's height straight from the curve, without any fade towards the finish.
 */
#include "src/gameplay/cfg_road.h"

float CfgRoad::GetUpOffset(float currZ) const { return Height.Evaluate(currZ); }
