/*
 * Both ends are written in world space, so the transform of the line's own object does not shift
 * them, and clearing the positions wipes the line set in an earlier frame.
 */
#include "src/gameplay/tport_line.h"

#include "engine/render/line_renderer.h"

void TPortLine::LateUpdate() {
  auto* line = sceneObject().GetComponent<eng::LineRenderer>();
  if (!line) return;
  if (!APoint || !BPoint) {
    line->positions.clear();
    return;
  }
  const glm::vec3 up(0, YUp, 0);
  line->useWorldSpace = true;
  line->SetPositions({APoint->transform().position() + up, BPoint->transform().position() + up});
}
