#pragma once
// Marks the tutorial's hand, so the scene's code can find it.
#include "engine/object/component.h"

class Wdg_TutorFinger : public eng::Component {};
