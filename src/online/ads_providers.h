#pragma once
// Advert providers placed in a scene. No advertising SDK is wired in: a provider reports
// every advert as shown in full at once.
#include "engine/event/multicast.h"
#include "engine/object/component.h"

class AdsInterstetial : public eng::Component {
public:
  eng::Multicast<> OnEarnedReward;
  // The provider most recently created.
  static inline AdsInterstetial* inst = nullptr;

  void Awake() override { inst = this; }
  void OnDestroy() override {
    if (inst == this) inst = nullptr;
  }
  void PlayVideo() { OnEarnedReward(); }
  bool IsLoadVideo() const { return true; }
  void LoadVideo() {}
};

class AdsRevardVideo : public eng::Component {
public:
  eng::Multicast<> OnEarnedReward;
  eng::Multicast<> OnForceCloseReward;
  // Plays the player who closes the video before its end: no reward, a close.
  bool closedEarly = false;

  void PlayVideo() {
    if (closedEarly)
      OnForceCloseReward();
    else
      OnEarnedReward();
  }
  bool IsLoadVideo() const { return true; }
  void LoadRewardVideo() {}
};

class AdsBanner : public eng::Component {
public:
  void HandleAdLoaded(const void* /*sender*/, const void* /*args*/) {}
};
