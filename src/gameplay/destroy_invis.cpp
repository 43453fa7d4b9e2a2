/*
 * Compares z alone each frame and destroys its own object; without a player it just waits.
 */
#include "src/gameplay/destroy_invis.h"

#include "engine/object/scene.h"
#include "src/gameplay/i_player_model.h"

void DestroyInvis::Update() {
  IPlayerModel* p = bot();
  if (!p) return;
  if (p->position().z - transform().position().z > float(dist)) scene().Destroy(sceneObject());
}
