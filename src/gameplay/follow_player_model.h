#pragma once
// Places its object where the round's player model is, each frame, for a model that places
// no object itself: the camera and the player's contacts follow the object.
#include "src/gameplay/g_model.h"

class FollowPlayerModel : public GModel {
public:
  void Update() override;
};
