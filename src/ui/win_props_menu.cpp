/*
 * Each switch follows one order: change the value in ConfDB::stat, refresh the icon from it, then
 * save. The window keeps no copy of the settings, so the icons are drawn from the shared values.
 * Start wires the buttons and then draws all three once, which makes the icons agree with the save
 * before the first click.
 */
#include "src/ui/win_props_menu.h"

#include <functional>

#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "src/config/conf_db.h"
#include "src/core/scene_loader.h"
#include "src/ui/sound_setting.h"
#include "src/ui/ui_manager.h"

namespace {

void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// A stray value from a save file counts as off for sound and vibration.
int32_t Flipped(int32_t setting) { return setting <= 0 ? 1 : 0; }

}  // namespace

void Win_PropsMenu::Start() {
  auto onClick = [](const eng::Ref<eng::ui::Button>& b, std::function<void()> action) {
    if (b) b->onClick += std::move(action);
  };
  onClick(btnCloseProps, [] { UIManager::OpenWin(WINDOW::MAIN_MENU); });
  onClick(btnStageSelectorWin, [] { UIManager::OpenWin(WINDOW::STAGE_SELECT_GRID); });
  onClick(btnControlSwitch, [this] {
    int32_t& c = ConfDB::stat.use_dao_control;
    // A non-zero scheme goes to 0, so a stray 5 becomes 0 and the next click gives 1.
    c = c == 0 ? 1 : 0;
    RefreshControl();
    ConfDB::SaveStat(true);
  });
  onClick(btnSoundSwitch, [this] {
    ConfDB::stat.use_sound = Flipped(ConfDB::stat.use_sound);
    RefreshSound();
    ConfDB::SaveStat(true);
  });
  onClick(btnVibroSwitch, [this] {
    ConfDB::stat.use_vibro = Flipped(ConfDB::stat.use_vibro);
    RefreshVibro();
    ConfDB::SaveStat(true);
  });
  onClick(btnRunEditor, [] { SceneLoader::Editor(); });
  RefreshControl();
  RefreshSound();
  RefreshVibro();
}

void Win_PropsMenu::Update() {
  // Escape runs the close button's own listeners, and only while that button can be pressed.
  if (eng::Input::Current().GetKeyDown("escape") && btnCloseProps &&
      btnCloseProps->IsInteractable())
    btnCloseProps->onClick();
}

void Win_PropsMenu::RefreshControl() {
  Show(oneTapControl, ConfDB::stat.use_dao_control != 0);
  Show(sideTapControl, ConfDB::stat.use_dao_control == 0);
}

void Win_PropsMenu::RefreshSound() {
  Show(lockSound, ConfDB::stat.use_sound == 0);
  // Refreshing the icon also applies the setting, so opening this window applies it once too.
  SoundSetting::Apply();
}

void Win_PropsMenu::RefreshVibro() { Show(lockVibro, ConfDB::stat.use_vibro == 0); }

void Win_PropsMenu::DestroyWindow() { scene().Destroy(sceneObject()); }
