#include "src/startup/sys_core.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "engine/platform/settings_store.h"
#include "src/config/cache_refresh.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/online/analytics.h"
#include "src/online/ggl_account.h"
#include "src/online/ggl_stat.h"
#include "src/online/net_cmd.h"
#include "src/online/sdk/analytics_sdk.h"
#include "src/online/sdk/social_sdk.h"
#include "src/online/xnet_client.h"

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
  if (duplicate_) return;
  SocialSdk::Init();
  NetCmd::Install();
  isInited = true;
  scene().DontDestroyOnLoad(sceneObject());
  AnalyticsSdk::Instance().SetLogging(true);
  AnalyticsSdk::Instance().Init(GSV::ANALYTICS_KEY);
  ANALYTICS::sync_start();
  if (eng::SettingsStore::Default().HasKey(KeyWasLogined)) {
    eng::log::Info("NetCore>Awake> first run> try login");
    GglAccount::Init([this] { GglStat::Init([this] { Init(); }); });
  } else {
    eng::log::Info("NetCore>Awake> first run> w/o login");
    GglStat::Init([this] { Init(); });
  }
}

namespace {

// The error's kind and message, as the log's error lines carry them.
std::string ErrorText(const std::exception& e) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string kind = status == 0 && name ? name : typeid(e).name();
  std::free(name);
  return kind + ": " + e.what();
}

}  // namespace

void SysCore::Install() {
  FilesTool::LoadFiles2Cache();
  auto& settings = eng::SettingsStore::Default();
  if (settings.HasInt(KeyAppInstalled)) return;
  if (!FilesTool::FileExist(ConfDB::SaveFileName)) {
    eng::log::Info("NetCore> First run");
    ConfDB::stat = ConfDB::NewRecord();
    ConfDB::SaveStat(false);
  } else if (!settings.recovered()) {
    // The settings were lost, not the player: a save is there, so this is no first run.
    // (A settings file that could not be read has been reported by the store already.)
    eng::log::Warn(std::string("NetCore> ") + eng::SettingsStore::FileName +
                   " has no install mark but a save exists: the save is kept and the mark "
                   "written again");
  }
  // Marked last: a first run killed before this point is done again at the next start.
  settings.SetInt(KeyAppInstalled, 1);
}

void SysCore::Init() {
  eng::log::Info("NetCore> Start server data sync...");
  FilesTool::PrepareDataFolder();
  // The answers come from the frames' network step; a step that throws ends the refresh
  // there, and start-up goes on with the files as they are.
  auto failed = [this](const std::exception& e) {
    eng::log::Error("DownloadNewCache>" + ErrorText(e));
    AfterRefresh();
  };
  auto fetch = [failed](const std::string& prefix, const std::string& name, const std::string& tag,
                        CacheRefresh::Done done) {
    XNetClient::FetchFileAsync(prefix, name, tag,
                               [failed, done](std::optional<FilesTool::Received> got) {
                                 try {
                                   done(std::move(got));
                                 } catch (const std::exception& e) {
                                   failed(e);
                                 }
                               });
  };
  try {
    refresh_ = CacheRefresh::Start(std::to_string(GSV::APP_VER), fetch, onProgress,
                                   [this] { AfterRefresh(); });
  } catch (const std::exception& e) {
    failed(e);
  }
}

void SysCore::AfterRefresh() {
  if (refreshed_) return;
  refreshed_ = true;
  try {
    Install();
  } catch (const std::exception& e) {
    eng::log::Error("FirstRun>" + ErrorText(e));
  }

  try {
    ConfDB::LoadConfigsAndSave();
  } catch (const std::exception& e) {
    eng::log::Error("ConfDB.LoadConfigsAndSave>" + ErrorText(e));
  }

  // Never written over unless it was read first: a record that never loaded is not the
  // player's, and writing it would erase theirs.
  if (ConfDB::isSaveLoaded) {
    ConfDB::stat.cfg_version = 0;
    ConfDB::stat.run_app = UserStatInfo::CountUp(ConfDB::stat.run_app);
    ConfDB::SaveStat(true);
  } else {
    eng::log::Error("NetCore> the save was not read, so the run is not counted");
  }

  GglStat::EvLogin();
  ANALYTICS::game_start();
  SceneLoader::Menu();
}
