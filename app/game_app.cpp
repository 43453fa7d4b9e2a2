#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/app_names.h"
#include "app/backends.h"
#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "engine/platform/http.h"
#include "engine/platform/http/page_address.h"
#include "engine/platform/http/platform_client.h"
#include "engine/platform/sdl/browser_storage.h"
#include "engine/platform/sdl/sdl_services.h"
#include "engine/random/random.h"
#include "engine/render/render_system.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/online/server_settings.h"
#include "src/scenes/game_scene.h"
#include "src/scenes/scenes.h"
#include "src/stage/stage_manager.h"
#include "src/startup/sys_core.h"

namespace {

// The data folder: --data-dir, else SDL's per-user folder, else one in the temporary folder.
// The package folder: --package-dir, else $MONOWHEEL_PACKAGE_DIR, else beside the program.
void SetFolders(const Options& o) {
  std::string data = o.dataDir;
  if (data.empty()) data = eng::sdl::PrefPath(AppNames::Organisation, AppNames::Application);
  if (data.empty())
    data = (std::filesystem::temp_directory_path() / AppNames::Application).string();
  eng::Folders::SetDataDir(data);
  if (!o.packageDir.empty()) {
    eng::Folders::SetPackageDir(o.packageDir);
  } else if (const char* env = std::getenv("MONOWHEEL_PACKAGE_DIR"); env && *env) {
    eng::Folders::SetPackageDir(env);
  }
}

#ifndef __EMSCRIPTEN__
// The frames the command line asks for (until quit when none), a screenshot of the last one
// when asked; the exit code.
int RunFrames(eng::Engine& engine, eng::RenderSystem& render, const Options& o,
              std::chrono::steady_clock::time_point t0) {
  int code = 0;
  if (o.screenshot.empty()) {
    engine.Run(o.frames);
  } else {
    // Run(0) would mean "until quit"; with --frames 1 there is nothing before the last frame.
    if (o.frames > 1) engine.Run(o.frames - 1);
    render.RequestScreenshot(o.screenshot);
    engine.Run(1);
    if (!render.lastScreenshotOk()) code = 1;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  char line[128];
  std::snprintf(line, sizeof line, "Engine> ran %lld frames in %.2f s, last scene %s",
                engine.time().frameCount, secs, engine.scenes().activeName().c_str());
  eng::log::Info(line);
  return code;
}
#else
// The page owns the loop: one frame per animation frame. The engine is kept for the life of
// the page; main returns to the browser without ending the program.
void RunInBrowser(std::unique_ptr<eng::Engine> engine) {
  static std::unique_ptr<eng::Engine> running;
  running = std::move(engine);
  emscripten_set_main_loop(
      [] {
        running->RunFrame();
        if (running->quitRequested()) emscripten_cancel_main_loop();
        // SDL turns a swap interval of 0 into frames on setTimeout, which run as fast as they
        // can and starve the page's own painting: the page's frames stay on its refresh.
        int mode = 0, value = 0;
        emscripten_get_main_loop_timing(&mode, &value);
        if (mode != EM_TIMING_RAF || value != 1) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
      },
      0, true);
}
#endif

// The engine, its scenes and the frames: the exit code.
int Play(const Options& o) {
  std::unique_ptr<eng::Clock> clock;
  if (o.fps > 0)
    clock = std::make_unique<eng::FixedStepClock>(1.0 / o.fps);
  else
    clock = std::make_unique<eng::RealClock>();
  int code = 0;
  {
    auto running = std::make_unique<eng::Engine>(std::move(clock));
    eng::Engine& engine = *running;
    // Every scene runs at the game's frame rate, also one opened straight from the command line.
    SysCore::SetupFrameRateGlobal();
    [[maybe_unused]] eng::RenderSystem& render =
        AddSystems(engine, OpenBackends(o.headless), o.autoplay);
    RegisterScenes(engine);
    if (!o.stage.empty()) G::stageFileName = o.stage;
    GameScene::control =
        o.buttonsControl ? GameScene::RoundControl::Buttons : GameScene::RoundControl::Touch;
    // Opened straight into a scene (a level played from the command line): the data folder
    // is made ready as the loader's start-up would have made it.
    if (o.scene != SceneNames::Loader) {
      FilesTool::PrepareDataFolder();
      SysCore::Install();
      // A stage named here is the current stage, with its number as the bundle gives it.
      if (!o.stage.empty()) {
        ConfDB::LoadConfigsAndSave();
        StageManager::SelectByFileName(o.stage);
      }
    }
    if (!engine.scenes().Has(o.scene)) {
      std::fprintf(stderr, "monowheel: no scene named '%s'\n", o.scene.c_str());
      code = 2;
    } else {
      eng::log::Info("Engine> start, scene " + o.scene);
#ifdef __EMSCRIPTEN__
      engine.Boot(o.scene);
      RunInBrowser(std::move(running));
#else
      auto t0 = std::chrono::steady_clock::now();
      engine.Boot(o.scene);
      code = RunFrames(engine, render, o, t0);
#endif
    }
  }
  return code;
}

}  // namespace

int RunGame(const Options& o) {
  auto fileSink = std::make_shared<eng::log::FileSink>(
      o.logFile.empty() ? eng::log::DefaultLogFilePath(AppNames::Application) : o.logFile);
  if (fileSink->ok()) eng::log::AddSink(fileSink);
  SetFolders(o);
  // libcurl's natively, the browser's fetch in the web build.
  eng::http::Install(eng::http::CreatePlatformClient());
  if (o.seed) eng::Random::Seed(*o.seed);
  BroadCastMessage::SetLogFires(o.logEvents);
  if (!o.serverHost.empty()) ServerSettings::host = o.serverHost;
  ServerSettings::commandPort = o.commandPort;
  ServerSettings::filePort = o.filePort;
  // A page is served by the game server's file port: its files and commands are there too.
  if (auto page = eng::http::LoadedFrom(); page && o.serverHost.empty()) {
    ServerSettings::host = page->host;
    ServerSettings::filePort = page->port;
  }

  // In the browser the data folder is read in from the page's storage before anything reads
  // it, and the game starts after RunGame has returned; natively it starts at once.
  auto code = std::make_shared<int>(0);
  eng::sdl::PersistDataFolder(eng::Folders::DataDir(), [o, code, fileSink] {
    *code = Play(o);
    eng::log::RemoveSink(fileSink);
  });
  return *code;
}
