#include "support/game_state.h"

#include "engine/platform/settings_store.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/core/locale.h"
#include "src/core/sys_core.h"
#include "src/online/analytics.h"
#include "src/online/server_settings.h"
#include "support/http_test_server.h"

namespace testsupport {

void ResetGameStatics() {
  ConfDB::Reset();
  eng::SettingsStore::ForgetDefault();
  Locale::data.reset();
  Locale::loc = "en";
  SysCore::isInited = false;
  GSV::USER_ID = 0;
  G::isEditMode = true;
  G::isRoundStarted = false;
  G::isPause = false;
  G::stageFileName.clear();
  ANALYTICS::used = true;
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
