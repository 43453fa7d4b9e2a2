// The menu scene, headless, tapped through the UI event system: start-up ending in the main
// menu, the version gate, the greeting once a process and the menu after a round, every
// way out of the main menu, the settings' switches from odd saved values (each saved at
// once), the editor counted from the menu only, and the desktop keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/http/http_system.h"
#include "engine/platform/uri_opener.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/gameplay/sound_manager.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage_manager.h"
#include "src/ui/start_scene_sys.h"
#include "src/ui/ui_manager.h"
#include "src/ui/win_factory.h"
#include "src/ui/win_props_menu.h"
#include "src/ui/win_start_scene.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/shipped_package.h"
#include "ui_tap.h"

namespace {

using Button = eng::Ref<eng::ui::Button>;

// Enough for every window part to have popped in.
constexpr int SettleFrames = 60;

// Builds the engine with the systems the menu needs, but boots no scene: each test first sets its
// saved values, versions or server settings, then calls OpenMenu or Boot. Game state lives in
// statics, so it is reset both before the engine is set up and after the test.
class MenuTest : public EngineTest {
protected:
  testsupport::ShippedFolders folders;
  // Not owned: the installed opener belongs to UriOpener, and this pointer is good only until the
  // destructor installs another.
  eng::NullUriOpener* uris = nullptr;

  MenuTest() {
    Fresh();
    // Start-up's refresh is answered by the frames' network step, as in the program.
    engine().AddSystem<eng::HttpSystem>();
    eng::ui::Install(engine());
    engine().AddSystem<eng::PhysicsWorld>();
    engine().AddSystem<eng::TweenSystem>();
    engine().AddSystem<eng::ParticleSimulation>();
    engine().AddSystem<eng::AudioSystem>();
    RegisterScenes(engine());
    auto opener = std::make_unique<eng::NullUriOpener>();
    // Taken before the move, which leaves the unique_ptr null.
    uris = opener.get();
    eng::UriOpener::Install(std::move(opener));
  }
  ~MenuTest() override {
    // A new opener drops the addresses this test recorded, so the next user of the process-wide
    // opener starts with none.
    eng::UriOpener::Install(std::make_unique<eng::NullUriOpener>());
    Fresh();
  }
  // As at process start.
  static void Fresh() {
    testsupport::ResetGameStatics();
    // The greeting is shown once a process; without this reset a later test would find the text of
    // a returning player.
    Win_StartScene::viewHelloMsg = false;
    eng::AudioListener::SetVolume(1);
  }

  // A save file as a player's copy could hold it, then a fresh process.
  void SaveWith(const std::function<void(UserStatInfo&)>& edit) {
    // Loading first gives a complete record, so the edit changes only the fields it names. Fresh
    // then clears the memory, and the menu has to take the values from the file.
    ConfDB::LoadConfigsAndSave();
    edit(ConfDB::stat);
    ConfDB::SaveStat(false);
    Fresh();
  }
  // Parsed from the file each time, not taken from ConfDB::stat, so it shows what was really
  // written.
  eng::Json SavedFile() const { return eng::Json::parse(folders.data.Read(ConfDB::SaveFileName)); }

  void OpenMenu() {
    // Goes straight to the menu scene, past the loader. A test may call it again to start over
    // from any scene, but windows found before that must be looked up again.
    engine().Boot(SceneNames::Start);
    Frames(SettleFrames);
  }
  std::string Active() { return engine().scenes().activeName(); }
  WinFactory* Factory() { return scene().FindFirst<WinFactory>(); }
  // Null while the window is not open, which the tests use to tell which window is up. Look it up
  // again after a tap that changes windows.
  Win_StartScene* Menu() { return scene().FindFirst<Win_StartScene>(); }
  Win_PropsMenu* Props() { return scene().FindFirst<Win_PropsMenu>(); }

  void Tap(const Button& b) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(b);
    uitest::Tap(engine(), b->sceneObject());
    // Lets the new window finish popping in before the next tap. A check that must see the state
    // right after a tap calls uitest::Tap itself.
    Frames(SettleFrames);
  }
  void OpenProps() {
    // Works only from the main menu, since the button belongs to that window.
    ASSERT_NE(Menu(), nullptr);
    Tap(Menu()->btnPropsMenu);
    ASSERT_NE(Props(), nullptr);
  }
  void Key(const std::string& key) {
    // The press and the release go into different frames, so the game sees the key held for one
    // whole frame. The key is captured by value, so the lambda does not depend on the caller's
    // string.
    engine().InjectInput([key](eng::Input& in) { in.KeyDown(key); });
    engine().RunFrame();
    engine().InjectInput([key](eng::Input& in) { in.KeyUp(key); });
    Frames(SettleFrames);
  }
  // Built from the current statics, so it must be called after the last change to them. With
  // config version 12 and user 7 it gives "v: 550[12] ID: 7".
  static std::string ExpectedVersionLine() {
    return "v: " + std::to_string(GSV::APP_VER) + "[" + std::to_string(ConfDB::ver.config_version) +
           "] ID: " + std::to_string(GSV::USER_ID);
  }
};

}  // namespace

TEST_F(MenuTest, StartUpWithoutANetworkEndsInTheMainMenuWithItsMusic) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  engine().Boot(SceneNames::Loader);
  Frames(SettleFrames);
  ASSERT_EQ(Active(), SceneNames::Start);
  ASSERT_NE(Factory(), nullptr);
  // The cast makes both sides IWindow pointers, so the same object compares equal even if that
  // base is not at its start.
  EXPECT_EQ(Factory()->currWin(), static_cast<IWindow*>(Menu()));
  EXPECT_EQ(log->Count("UIManager> open MAIN_MENU"), 1);
  Win_StartScene* menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->guid_ver_info->text, ExpectedVersionLine());
  EXPECT_EQ(menu->helloMSG->text, ConfDB::ver.msg);
  // A first run plays the tutorial, stage 1.
  EXPECT_EQ(menu->currLevel->text, Locale::Get("level") + " 1");
  EXPECT_EQ(G::stageFileName, StageManager::currStageFileName());
  EXPECT_FALSE(G::isEditMode);
  ASSERT_TRUE(SoundManager::menu_music);
  EXPECT_TRUE(SoundManager::menu_music->isPlaying());
  EXPECT_TRUE(SoundManager::menu_music->loop);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1);
}

TEST_F(MenuTest, VersionLineReadsTheVersionsAndTheUserId) {
  SaveWith([](UserStatInfo&) {});
  // Set after SaveWith, whose closing reset of the game statics could otherwise undo it.
  GSV::USER_ID = 9000000000123;  // past 32 bits
  OpenMenu();
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->guid_ver_info->text,
            "v: 550[" + std::to_string(ConfDB::ver.config_version) + "] ID: 9000000000123");
}

TEST_F(MenuTest, VersionGateOpensTheMenuUpToTheAcceptedVersionElseOnlyTheDownload) {
  struct Case {
    int32_t accessVer;
    bool menu;
  };
  // The app's version is 550, so the cases stand on both sides of the limit: 550 still opens the
  // menu, 551 asks for more than the app has. Zero lets the app in too.
  for (Case c : {Case{0, true}, Case{550, true}, Case{551, false}}) {
    SCOPED_TRACE(c.accessVer);
    GSV::ACCESS_VER = c.accessVer;
    OpenMenu();
    auto* sys = scene().FindFirst<StartSceneSys>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(Menu() != nullptr, c.menu);
    EXPECT_EQ(sys->gate->activeInHierarchy(), !c.menu);
    EXPECT_EQ(sys->downloadApp->sceneObject().activeInHierarchy(), !c.menu);
    if (!c.menu) {
      // The log is emptied after the scene has opened, so the count below covers the tap alone.
      log->Clear();
      Tap(sys->downloadApp);
      ASSERT_EQ(uris->opened.size(), 1u);
      EXPECT_EQ(uris->opened[0], std::string("market://details?id=") + MONOWHEEL_STORE_PACKAGE);
      EXPECT_EQ(log->Count("market://details?id="), 1) << "one line where it cannot open";
      EXPECT_EQ(Active(), SceneNames::Start);
    }
    uris->opened.clear();
  }
  GSV::ACCESS_VER = 0;
}

TEST_F(MenuTest, BackFromARoundKeepsTheGreetingSetsTheVersionLineAndTheNextStage) {
  OpenMenu();
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->helloMSG->text, ConfDB::ver.msg);
  Tap(Menu()->tap2Play);
  ASSERT_EQ(Active(), SceneNames::Game);
  EXPECT_EQ(G::stageFileName, "101.json");
  EXPECT_FALSE(G::isEditMode);  // the round counts its run
  // The tutorial is won meanwhile, and the server's configuration moved on.
  ConfDB::stat.tutor_complete = 1;
  // Both marks are set by hand in place of a won round, so that the menu moves on to level 2.
  StageManager::FindStageStat(101)->is_complete = 1;
  ConfDB::ver.config_version += 5;
  // Neither this text nor the first greeting may appear on the way back: the menu must show its
  // own localised line, while the version line does follow the new number.
  ConfDB::ver.msg = "a newer greeting";
  // Left on as if the round were still running, so the check at the end proves that the return to
  // the menu clears it.
  G::isRoundStarted = true;

  SceneLoader::Menu();
  Frames(SettleFrames);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->helloMSG->text, Locale::Get("menu_hello"));
  EXPECT_EQ(Menu()->guid_ver_info->text, ExpectedVersionLine());
  EXPECT_EQ(Menu()->currLevel->text, Locale::Get("level") + " 2");
  EXPECT_EQ(G::stageFileName, StageManager::currStageFileName());
  EXPECT_NE(G::stageFileName, "101.json");
  EXPECT_FALSE(G::isRoundStarted);
}

TEST_F(MenuTest, MainMenuButtonsLeadWhereTheySay) {
  struct Case {
    const char* name;
    // A pointer to the member and not a button, since every pass boots a new menu with buttons of
    // its own.
    Button Win_StartScene::*button;
    const char* scene;   // active after the tap
    const char* window;  // logged as opened, or nullptr
    const char* logLine;
  };
  const Case cases[] = {
      {"play", &Win_StartScene::tap2Play, SceneNames::Game, nullptr, nullptr},
      {"log out", &Win_StartScene::__logout, SceneNames::Loader, nullptr, nullptr},
      {"settings", &Win_StartScene::btnPropsMenu, SceneNames::Start, "PROPS_MENU", nullptr},
      {"stages", &Win_StartScene::levelSelect, SceneNames::Start, "STAGE_SELECT_GRID", nullptr},
      {"video", &Win_StartScene::rewardVideoButton, SceneNames::Start, nullptr, "Reward. OK"},
      {"rate", &Win_StartScene::rateUs, SceneNames::Start, nullptr, "market://details?id="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedServerSettings nowhere(nullptr);
    OpenMenu();
    ASSERT_NE(Menu(), nullptr);
    // Drops the lines from opening the menu, so each count is for this button's tap only.
    log->Clear();
    // Checked at once: the loader moves on to the menu by itself.
    uitest::Tap(engine(), (Menu()->*c.button)->sceneObject());
    EXPECT_EQ(Active(), c.scene);
    if (c.window) {
      EXPECT_EQ(log->Count(std::string("UIManager> open ") + c.window), 1);
    }
    if (c.logLine) {
      EXPECT_EQ(log->Count(c.logLine), 1);
    }
  }
  // Checked after the loop: of all six buttons only "rate" may open an address, and only once.
  ASSERT_EQ(uris->opened.size(), 1u);
  EXPECT_EQ(uris->opened[0], std::string("market://details?id=") + MONOWHEEL_STORE_PACKAGE);
}

TEST_F(MenuTest, SettingsLeadToTheGridAndBackToTheMainMenu) {
  OpenMenu();
  OpenProps();
  log->Clear();
  Tap(Props()->btnStageSelectorWin);
  EXPECT_EQ(log->Count("UIManager> open STAGE_SELECT_GRID"), 1);
  EXPECT_EQ(Props(), nullptr);
  // The grid has taken the place of the settings, so they are opened directly to try their close
  // button.
  UIManager::OpenWin(WINDOW::PROPS_MENU);
  Frames(SettleFrames);
  Tap(Props()->btnCloseProps);
  // The log was cleared after the first opening, so this one line comes from the close button.
  EXPECT_EQ(log->Count("UIManager> open MAIN_MENU"), 1);
  EXPECT_EQ(Factory()->currWin(), static_cast<IWindow*>(Menu()));
}

TEST_F(MenuTest, EditorEntryCountsFromTheMainMenuOnly) {
  OpenMenu();
  const int32_t before = ConfDB::stat.run_editor;
  OpenProps();
  Tap(Props()->btnRunEditor);
  EXPECT_EQ(Active(), SceneNames::Editor);
  // Entering through the settings must leave the count alone; the same entry from the main menu
  // below adds one.
  EXPECT_EQ(ConfDB::stat.run_editor, before);

  OpenMenu();
  Tap(Menu()->editorSelect);
  EXPECT_EQ(Active(), SceneNames::Editor);
  EXPECT_EQ(ConfDB::stat.run_editor, before + 1);
}

// A switch of the settings from a saved value: what its mark shows, and the value in
// memory and in the save file, before and after each of two taps.
struct SwitchCase {
  const char* name;
  // Names the saved field, so one loop can set, read and compare any of the three settings.
  int32_t UserStatInfo::*field;
  int32_t saved;
  Button Win_PropsMenu::*button;
  // Whether the "on" mark (one-tap icon) or the "off" mark (lock) is shown for a value.
  std::function<bool(Win_PropsMenu&)> markShown;
  bool markAtStart;
  // Values after each tap. A tap turns anything above zero into 0 and the rest into 1: 5 gives 0
  // then 1, and -3 gives 1 then 0.
  int32_t afterOne, afterTwo;
  bool markAfterOne, markAfterTwo;
};

// The marks work in opposite ways: a lock shows while its setting is off, the one-tap icon while
// its setting is on. So a saved sound of 2 starts with no lock, and one tap gives 0 and the lock.
TEST_F(MenuTest, SettingsSwitchesFromOddSavedValuesAreSavedAtOnce) {
  auto lockSound = [](Win_PropsMenu& p) { return p.lockSound->activeSelf(); };
  auto lockVibro = [](Win_PropsMenu& p) { return p.lockVibro->activeSelf(); };
  auto oneTap = [](Win_PropsMenu& p) {
    // Exactly one of the two control icons may be active, whatever the saved value.
    EXPECT_NE(p.oneTapControl->activeSelf(), p.sideTapControl->activeSelf());
    return p.oneTapControl->activeSelf();
  };
  const SwitchCase cases[] = {
      {"sound 2", &UserStatInfo::use_sound, 2, &Win_PropsMenu::btnSoundSwitch, lockSound, false, 0,
       1, true, false},
      {"sound 0", &UserStatInfo::use_sound, 0, &Win_PropsMenu::btnSoundSwitch, lockSound, true, 1,
       0, false, true},
      {"sound -1", &UserStatInfo::use_sound, -1, &Win_PropsMenu::btnSoundSwitch, lockSound, false,
       1, 0, false, true},
      {"vibration 1", &UserStatInfo::use_vibro, 1, &Win_PropsMenu::btnVibroSwitch, lockVibro, false,
       0, 1, true, false},
      {"vibration -3", &UserStatInfo::use_vibro, -3, &Win_PropsMenu::btnVibroSwitch, lockVibro,
       false, 1, 0, false, true},
      {"control 5", &UserStatInfo::use_dao_control, 5, &Win_PropsMenu::btnControlSwitch, oneTap,
       true, 0, 1, false, true},
      {"control 0", &UserStatInfo::use_dao_control, 0, &Win_PropsMenu::btnControlSwitch, oneTap,
       false, 1, 0, true, false},
  };
  const char* keys[] = {"use_sound", "use_vibro", "use_dao_control"};
  // Finds the key in the save file for a field. Whatever is not sound or vibration falls through
  // to the control key, so a new setting needs a branch of its own.
  auto keyOf = [&](int32_t UserStatInfo::*f) {
    return f == &UserStatInfo::use_sound   ? keys[0]
           : f == &UserStatInfo::use_vibro ? keys[1]
                                           : keys[2];
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveWith([&](UserStatInfo& s) { s.*c.field = c.saved; });
    OpenMenu();
    OpenProps();
    // The reference holds through both taps because the switches leave the settings window open.
    Win_PropsMenu& props = *Props();
    EXPECT_EQ(c.markShown(props), c.markAtStart);
    Tap(props.*c.button);
    EXPECT_EQ(ConfDB::stat.*c.field, c.afterOne);
    // Read right after the tap with no save call in the test, so the switch itself must have
    // written the file.
    EXPECT_EQ(SavedFile()[keyOf(c.field)], c.afterOne);
    EXPECT_EQ(c.markShown(props), c.markAfterOne);
    Tap(props.*c.button);
    EXPECT_EQ(ConfDB::stat.*c.field, c.afterTwo);
    EXPECT_EQ(SavedFile()[keyOf(c.field)], c.afterTwo);
    EXPECT_EQ(c.markShown(props), c.markAfterTwo);
  }
}

TEST_F(MenuTest, SoundIsOnOnlyWhenTheSettingIsExactlyOne) {
  // The saved 2 hides the mark but plays nothing; the taps give 0, then 1.
  SaveWith([](UserStatInfo& s) { s.use_sound = 2; });
  OpenMenu();
  // A volume of 0 with a saved 2 shows that playing needs exactly 1, though the mark treats any
  // value above zero as on.
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
  OpenProps();
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
  Tap(Props()->btnSoundSwitch);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
  Tap(Props()->btnSoundSwitch);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1);
  Tap(Props()->btnSoundSwitch);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
  // The main menu keeps the setting when it opens again.
  Tap(Props()->btnCloseProps);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
}

// Each key is tried in both windows, since its effect depends on the one that is open: escape acts
// only in the settings, and enter only in the main menu.
TEST_F(MenuTest, EscapeClosesTheSettingsAndEnterPlays) {
  OpenMenu();
  Key("escape");  // nothing to close in the main menu
  ASSERT_NE(Menu(), nullptr);
  OpenProps();
  Key("return");  // the settings do not play
  EXPECT_EQ(Active(), SceneNames::Start);
  ASSERT_NE(Props(), nullptr);
  Key("escape");
  EXPECT_EQ(Props(), nullptr);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Factory()->currWin(), static_cast<IWindow*>(Menu()));
  Key("return");
  EXPECT_EQ(Active(), SceneNames::Game);
  EXPECT_EQ(G::stageFileName, "101.json");
}
