/*
 * Prepares the menu in two steps. Awake makes sure a save is loaded and marks the round as not
 * started. Start then wires the buttons and works out the tutorial flag and the current stage from
 * that save, leaving them in G and StageManager as shared state.
 */
#include "src/ui/win_start_scene.h"

#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/online/ads.h"
#include "src/online/ggl_account.h"
#include "src/stage/stage_manager.h"
#include "src/ui/sound_setting.h"
#include "src/ui/store_page.h"
#include "src/ui/ui_manager.h"

namespace {

void OnClick(const eng::Ref<eng::ui::Button>& b, std::function<void()> action) {
  if (b) b->onClick += std::move(action);
}

}  // namespace

std::string Win_StartScene::VersionLine() {
  return "v: " + std::to_string(GSV::APP_VER) + "[" + std::to_string(ConfDB::ver.config_version) +
         "] ID: " + std::to_string(GSV::USER_ID);
}

void Win_StartScene::Awake() {
  // The version line, the greeting and the tutorial flag in Start read ConfDB, so the load has to
  // come first.
  if (!ConfDB::isSaveLoaded) ConfDB::LoadConfigsAndSave();
  G::isRoundStarted = false;
  SoundSetting::Apply();
}

void Win_StartScene::Start() {
  OnClick(btnPropsMenu, [] { UIManager::OpenWin(WINDOW::PROPS_MENU); });
  OnClick(rewardVideoButton, [] {
    ADS::OpenReward([] { eng::log::Info("Reward. OK"); }, [] { eng::log::Info("Reward. Cancel"); });
  });
  OnClick(__logout, [] {
    GglAccount::LogOut();
    SceneLoader::Intro();
  });
  if (guid_ver_info) guid_ver_info->text = VersionLine();
  // The flag is static, so a later menu in the same process skips the text. It is set even when
  // helloMSG is absent.
  if (!viewHelloMsg) {
    if (helloMSG) helloMSG->text = ConfDB::ver.msg;
    viewHelloMsg = true;
  }
  OnClick(levelSelect, [] { UIManager::OpenWin(WINDOW::STAGE_SELECT_GRID); });
  OnClick(editorSelect, [] {
    ConfDB::IncEnterEditor();
    SceneLoader::Editor();
  });
  OnClick(rateUs, [] { StorePage::Open(); });
  OnClick(tap2Play, [] { SceneLoader::Game(); });

  // The tutorial is on while tutor_complete is 0. Init takes that flag and has to run before the
  // file name and the number are read from StageManager.
  G::isTutorEnable = ConfDB::stat.tutor_complete == 0;
  StageManager::Init(G::isTutorEnable);
  G::stageFileName = StageManager::currStageFileName();
  if (currLevel)
    currLevel->text = Locale::Get("level") + " " + std::to_string(StageManager::stageNUM);
}

void Win_StartScene::Update() {
  const eng::Input& in = eng::Input::Current();
  if ((in.GetKeyDown("return") || in.GetKeyDown("keypad enter")) && tap2Play &&
      tap2Play->IsInteractable())
    tap2Play->onClick();
}

void Win_StartScene::DestroyWindow() { scene().Destroy(sceneObject()); }
