/*
 * Loads the configuration and save, starts the menu music, then opens the main menu or shows the
 * download gate, depending on the application version.
 */
#include "src/ui/start_scene_sys.h"

#include "engine/object/scene_object.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/sound_manager.h"
#include "src/online/ggl_stat.h"
#include "src/ui/store_page.h"
#include "src/ui/ui_manager.h"

void StartSceneSys::Awake() {
  GglStat::EvLogin();
  G::isEditMode = false;
}

void StartSceneSys::Start() {
  ConfDB::LoadConfigsAndSave();
  SoundManager::Init();
  SoundManager::Play(SoundManager::menu_music);
  // An equal version passes; only one below ACCESS_VER goes on to the gate.
  if (GSV::APP_VER >= GSV::ACCESS_VER) {
    UIManager::OpenWin(WINDOW::MAIN_MENU);
    return;
  }
  if (gate) gate->SetActive(true);
  if (downloadApp) {
    downloadApp->sceneObject().SetActive(true);
    downloadApp->onClick += [] { StorePage::Open(); };
  }
}
