#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/render_setup.h"
#include "engine/anim/tween_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/folders.h"
#include "engine/platform/http_system.h"
#include "engine/random/random.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "src/autoplay/autoplay_driver.h"
#include "src/config/files_tool.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/core/scene_loader.h"
#include "src/online/server_settings.h"
#include "src/scenes/scenes.h"
#include "src/startup/sys_core.h"

int RunGame(const Options& o) {
  auto fileSink = std::make_shared<eng::log::FileSink>(
      o.logFile.empty() ? eng::log::DefaultLogFilePath() : o.logFile);
  if (fileSink->ok()) eng::log::AddSink(fileSink);
  if (!o.dataDir.empty()) eng::Folders::SetDataDir(o.dataDir);
  if (!o.packageDir.empty()) eng::Folders::SetPackageDir(o.packageDir);
  if (o.seed) eng::Random::Seed(*o.seed);
  BroadCastMessage::SetLogFires(o.logEvents);
  if (!o.serverHost.empty()) ServerSettings::host = o.serverHost;
  ServerSettings::commandPort = o.commandPort;
  ServerSettings::filePort = o.filePort;

  std::unique_ptr<eng::Clock> clock;
  if (o.fps > 0)
    clock = std::make_unique<eng::FixedStepClock>(1.0 / o.fps);
  else
    clock = std::make_unique<eng::RealClock>();
  int code = 0;
  {
    eng::Engine engine(std::move(clock));
    // Every scene runs at the game's frame rate, also one opened straight from the command line.
    SysCore::SetupFrameRateGlobal();
    RenderSetup render = StartPlatform(engine, o.headless);
    engine.AddSystem<eng::HttpSystem>();
    engine.AddSystem<eng::PhysicsWorld>();
    engine.AddSystem<eng::TweenSystem>();
    // Headless runs, asked for or for want of a display, keep the sound timing without
    // opening a device.
    engine.AddSystem<eng::AudioSystem>(render.windowed() ? eng::AudioSystem::Backend::OpenAL
                                                         : eng::AudioSystem::Backend::Headless);
    eng::ui::Install(engine);  // UI events and the UI's 2D draw list
    RegisterScenes(engine);
    if (!o.stage.empty()) G::stageFileName = o.stage;
    // Opened straight into a scene (a level played from the command line): the data folder
    // is made ready as the loader's start-up would have made it.
    if (o.scene != SceneNames::Loader) {
      FilesTool::PrepareDataFolder();
      SysCore::Install();
    }
    // After the platform, so its finger joins the frame's input like a real one.
    if (o.autoplay) engine.AddSystem<AutoplayDriver>();
    if (!engine.scenes().Has(o.scene)) {
      std::fprintf(stderr, "monowheel: no scene named '%s'\n", o.scene.c_str());
      code = 2;
    } else {
      eng::log::Info("Engine> start, scene " + o.scene);
      auto t0 = std::chrono::steady_clock::now();
      // Added last, so every system that draws 2D has filled its list when the frame is drawn.
      StartRenderer(engine, render);
      engine.Boot(o.scene);
      if (o.screenshot.empty()) {
        engine.Run(o.frames);
      } else {
        // Run(0) would mean "until quit"; with --frames 1 there is nothing before the last frame.
        if (o.frames > 1) engine.Run(o.frames - 1);
        render.render->RequestScreenshot(o.screenshot);
        engine.Run(1);
        if (!render.render->lastScreenshotOk()) code = 1;
      }
      double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      char line[128];
      std::snprintf(line, sizeof line, "Engine> ran %lld frames in %.2f s, last scene %s",
                    engine.time().frameCount, secs, engine.scenes().activeName().c_str());
      eng::log::Info(line);
    }
  }
  eng::log::RemoveSink(fileSink);
  return code;
}
