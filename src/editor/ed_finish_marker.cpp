/*
 * Moves its object to the current stage's finish distance, writing the position only when z
 * differs.
 */
#include "src/editor/ed_finish_marker.h"

#include "engine/object/scene_object.h"
#include "src/editor/ed_core.h"

void EdFinishMarker::LateUpdate() {
  EdCore* c = core.Get();
  if (!c || !c->currStage) return;
  float z = c->currStage->finishDist();
  if (transform().position().z != z) transform().SetPosition({0, 0, z});
}
