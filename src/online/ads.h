#pragma once
// The game's advert needs, answered through the provider components of the current scene.
#include <functional>

class ADS {
public:
  // Shows an interstitial, then calls proc (at once when the scene has no provider).
  static void OpenInter(const std::function<void()>& proc);
  static bool IsAvaliableReward();
  // onReward when the video is watched to the end, onClose when it is not (or cannot be).
  static void OpenReward(const std::function<void()>& onReward,
                         const std::function<void()>& onClose);
};
