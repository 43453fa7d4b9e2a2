#pragma once
// A real headless round with the helpers the window tests share: the round's window factory
// and the window it shows, the ride into the first obstacle, seconds as frames, and the
// interstitial requests the advert stand-in wrote to the event log.
#include <sstream>
#include <string>

#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "src/online/sdk/sdk_event_log.h"
#include "src/ui/win_factory.h"
#include "support/round_fixture.h"
#include "ui_tap.h"

class RoundWindowTest : public RoundTest {
protected:
  static constexpr int Fps = 60;
  // Long enough for every window's veil, panel and stars to come to rest.
  static constexpr int SettleFrames = 60;

  WinFactory& Factory() { return *scene().FindFirst<WinFactory>(); }
  template <class W>
  W* Shown() {
    return dynamic_cast<W*>(Factory().currWin());
  }
  template <class W>
  int InScene() {
    return int(scene().FindAll<W>().size());
  }
  static int FramesOf(float seconds) { return int(seconds * Fps + 0.5f); }

  // Frames until the robot, left to itself, hits the first obstacle; answers whether it did.
  bool RideIntoTheFirstObstacle(int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && impacts == 0; ++i) Frames(1);
    return impacts > 0;
  }
  // Frames until the factory shows a window (or the limit); answers how many it took.
  int FramesUntilAWindow(int maxFrames) {
    int n = 0;
    while (!Factory().currWin() && n < maxFrames) {
      Frames(1);
      ++n;
    }
    return n;
  }
  void Tap(const eng::SceneObject& o) { uitest::Tap(engine(), o); }

  // The interstitial requests in the SDK event log, and how many were shown.
  int Interstitials(bool shownOnly = false) {
    if (!folders.data.Exists(sdk::EventLogName)) return 0;
    std::istringstream in(folders.data.Read(sdk::EventLogName));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      eng::Json e = eng::Json::parse(line);
      if (e["sdk"] == "ads" && e["name"] == "interstitial")
        n += !shownOnly || e["props"]["shown"] == "1";
    }
    return n;
  }
};
