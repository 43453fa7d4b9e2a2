/*
 * Copies the player's position each Update; without a player the object stays where it is.
 */
#include "src/gameplay/follow_player_model.h"

#include "engine/object/scene_object.h"
#include "src/gameplay/i_player_model.h"

void FollowPlayerModel::Update() {
  if (IPlayerModel* p = bot()) transform().SetPosition(p->position());
}
