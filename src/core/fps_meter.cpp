/*
 * Counts frames in LateUpdate and writes the total to the text about once a second, then starts
 * over.
 */
#include "src/core/fps_meter.h"

#include <string>

#include "engine/ui/text.h"
#include "src/core/g.h"

void FpsMeter::Start() { nextTick = static_cast<float>(G::time()) + 1; }

void FpsMeter::LateUpdate() {
  count += 1;
  float now = static_cast<float>(G::time());
  if (nextTick < now) {
    if (auto* t = txtFPS.Get()) t->text = std::to_string(count);
    count = 0;
    nextTick = now + 1;
  }
}
