#pragma once
// The start-up component of the loader scene: once per process it sets the frame rate,
// initialises the SDKs, refreshes the file cache from the server, makes the save record
// on the first run, loads the configuration and the record, counts the run and opens the
// menu. Its frame-rate setting is shared by the round and the editor as well.
#include <functional>
#include <memory>

#include "engine/object/component.h"

class CacheRefresh;

class SysCore : public eng::Component {
public:
  static constexpr int TargetFrameRate = 60;
  // 60 frames per second, vertical sync off.
  static void SetupFrameRateGlobal();

  // True once start-up has begun; a loader scene opened again later does nothing.
  static inline bool isInited = false;

  // Settings-store keys.
  static constexpr const char* KeyAppInstalled = "APP_INSTALLED";
  static constexpr const char* KeyWasLogined = "WAS_LOGINED";

  // Makes the data folder ready to play from: the shipped files it lacks are copied in,
  // and on the first run (no install mark and no save) a fresh save record is written.
  // The install mark is stored last. Also used by a scene opened straight from the
  // command line.
  static void Install();

  // Told how far the file refresh got (done of total files); the loader's progress bar.
  std::function<void(int done, int total)> onProgress;

  void Awake() override;
  void Start() override;

private:
  // The part after the sign-in hooks: the refresh, which goes on between frames, then
  // AfterRefresh: first run, load, count, menu.
  void Init();
  void AfterRefresh();
  bool duplicate_ = false;
  bool refreshed_ = false;
  std::shared_ptr<CacheRefresh> refresh_;
};
