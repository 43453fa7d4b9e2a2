/*
 * Brings the app from launch to the menu scene. Awake spots a second copy of the component, Start
 * sets up the services and, through callbacks, reaches Init, which refreshes cached data, prepares
 * the player's stats and opens the menu. The static isInited flag outlives a scene change and
 * tells a later copy to stand down.
 */
#include "src/core/sys_core.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "engine/platform/settings_store.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/online/analytics.h"
#include "src/online/ggl_account.h"
#include "src/online/ggl_stat.h"
#include "src/online/sdk/analytics_sdk.h"
#include "src/online/sdk/social_sdk.h"

void SysCore::SetupFrameRateGlobal() {
  auto& e = eng::Engine::Current();
  e.SetTargetFrameRate(TargetFrameRate);
  e.SetVSyncCount(0);
}

void SysCore::Awake() {
  SetupFrameRateGlobal();
  if (isInited) {
    // The loader scene opened again (log-out): start-up has run already.
    duplicate_ = true;
    scene().Destroy(sceneObject());
  }
}

void SysCore::Start() {
  // Awake has already asked for this object's destruction; returning here keeps the services from
  // being set up twice.
  if (duplicate_) return;
  SocialSdk::Init();
  isInited = true;
  scene().DontDestroyOnLoad(sceneObject());
  AnalyticsSdk::Instance().SetLogging(true);
  AnalyticsSdk::Instance().Init(GSV::ANALYTICS_KEY);
  ANALYTICS::sync_start();
  if (eng::SettingsStore::Default().HasKey(KeyWasLogined)) {
    eng::log::Info("NetCore>Awake> first run> try login");
    // Init waits for both callbacks: the account first, then the stats. Without an earlier login
    // the account step is skipped.
    GglAccount::Init([this] { GglStat::Init([this] { Init(); }); });
  } else {
    eng::log::Info("NetCore>Awake> first run> w/o login");
    GglStat::Init([this] { Init(); });
  }
}

namespace {

// The error's kind and message, as the log's error lines carry them.
std::string ErrorText(const std::exception& e) {
  // typeid gives the thrown type, not the base, so a std::runtime_error is logged under its own
  // name. The demangler allocates its result with malloc, hence std::free, which also accepts the
  // null left by a failure.
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string kind = status == 0 && name ? name : typeid(e).name();
  std::free(name);
  return kind + ": " + e.what();
}

}  // namespace

// Each stage catches its own exceptions and logs them, so a failed download or a bad config still
// leads on to the menu.
void SysCore::Init() {
  eng::log::Info("NetCore> Start server data sync...");
  try {
    FilesTool::DownloadNewCache(std::to_string(GSV::APP_VER), onProgress);
  } catch (const std::exception& e) {
    eng::log::Error("DownloadNewCache>" + ErrorText(e));
  }

  auto& settings = eng::SettingsStore::Default();
  if (!settings.HasKey(KeyAppInstalled)) {
    try {
      eng::log::Info("NetCore> First run");
      settings.SetInt(KeyAppInstalled, 1);
      FilesTool::LoadFiles2Cache();
      ConfDB::stat = UserStatInfo{};
      ConfDB::stat.app_version = GSV::APP_VER;
      ConfDB::stat.player_name = GSV::GOOGLE_DISPLAY_NAME;
      ConfDB::SaveStat(false);
    } catch (const std::exception& e) {
      eng::log::Error("FirstRun>" + ErrorText(e));
    }
  }

  try {
    ConfDB::LoadConfigsAndSave();
  } catch (const std::exception& e) {
    eng::log::Error("ConfDB.LoadConfigsAndSave>" + ErrorText(e));
  }

  ConfDB::stat.cfg_version = 0;
  ConfDB::stat.run_app += 1;
  ConfDB::SaveStat(true);

  GglStat::EvLogin();
  ANALYTICS::game_start();
  SceneLoader::Menu();
}
