#include "support/game_state.h"

#include "engine/platform/settings_store.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/g.h"
#include "src/gameplay/balls_toy.h"
#include "src/gameplay/camera_jitter.h"
#include "src/online/analytics.h"
#include "src/online/server_settings.h"
#include "src/stage/stage.h"
#include "src/stage/stage_group_info.h"
#include "src/stage/stage_manager.h"
#include "src/stage/stage_user_manager.h"
#include "src/startup/sys_core.h"
#include "support/http_test_server.h"

namespace testsupport {

// Every static holder of the game, so no test sees what an earlier one left. (The event bus
// drops the subscriptions of destroyed owners itself, and the sound table's handles know when
// their sources are gone.)
void ResetGameStatics() {
  ConfDB::Reset();
  ConfDB::uploadStat = nullptr;
  eng::SettingsStore::ForgetDefault();
  Locale::data.reset();
  Locale::loc = "en";
  Locale::isRU = false;
  SysCore::isInited = false;
  GSV::USER_ID = 0;
  GSV::GOOGLE_ID = "none";
  GSV::GOOGLE_DISPLAY_NAME = "none";
  G::isTutorEnable = false;
  G::isEditMode = true;
  G::isRoundStarted = false;
  G::isPause = false;
  G::stageFileName.clear();
  ANALYTICS::used = true;
  StageManager::stageNUM = 0;
  StageManager::stageID = 0;
  StageUserManager::currLevel = 0;
  Stage::clipboardSection.reset();
  StageGroupInfo::acnum = 0;
  TT::counter = 1;
  CameraJitter::lowJit = {};
  CameraJitter::hiJit = {};
}

ScopedServerSettings::ScopedServerSettings(const HttpTestServer* server)
    : host_(ServerSettings::host),
      commandPort_(ServerSettings::commandPort),
      filePort_(ServerSettings::filePort) {
  ServerSettings::host = "127.0.0.1";
  int port = 0;
  if (server) {
    port = server->port();
  } else {
    // A port that was just free and is closed again: connections are refused at once.
    HttpTestServer gone;
    port = gone.port();
  }
  ServerSettings::commandPort = port;
  ServerSettings::filePort = port;
}

ScopedServerSettings::~ScopedServerSettings() {
  ServerSettings::host = host_;
  ServerSettings::commandPort = commandPort_;
  ServerSettings::filePort = filePort_;
}

}  // namespace testsupport
