/*
 * Forwards enabled vibrations, capping the 64-bit length at 60000 before it is narrowed to int.
 */
#include "src/services/vibrator_wrapper.h"

#include <algorithm>

#include "engine/platform/haptics.h"
#include "src/config/conf_db.h"

void VibratorWrapper::Vibrate(int64_t time) {
  if (time < 1 || ConfDB::stat.use_vibro < 1) return;
  eng::Haptics::Current().Vibrate(static_cast<int>(std::min<int64_t>(time, 60000)));
}
