#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/folders.h"
#include "engine/random/random.h"
#include "src/core/event/game_event_system.h"
#include "src/scenes/scenes.h"

int RunGame(const Options& o) {
  auto fileSink = std::make_shared<eng::log::FileSink>(o.logFile.empty() ? eng::log::DefaultLogFilePath()
                                                                         : o.logFile);
  if (fileSink->ok()) eng::log::AddSink(fileSink);
  if (!o.dataDir.empty()) eng::Folders::SetDataDir(o.dataDir);
  if (!o.packageDir.empty()) eng::Folders::SetPackageDir(o.packageDir);
  if (o.seed) eng::Random::Seed(*o.seed);
  BroadCastMessage::SetLogFires(o.logEvents);

  std::unique_ptr<eng::Clock> clock;
  if (o.fps > 0)
    clock = std::make_unique<eng::FixedStepClock>(1.0 / o.fps);
  else
    clock = std::make_unique<eng::RealClock>();
  int code = 0;
  {
    eng::Engine engine(std::move(clock));
    if (!o.headless) eng::log::Info("Platform> no window backend in this build; running headless");
    RegisterScenes(engine);
    if (!engine.scenes().Has(o.scene)) {
      std::fprintf(stderr, "monowheel: no scene named '%s'\n", o.scene.c_str());
      code = 2;
    } else {
      eng::log::Info("Engine> start, scene " + o.scene);
      auto t0 = std::chrono::steady_clock::now();
      engine.Boot(o.scene);
      engine.Run(o.frames);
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
