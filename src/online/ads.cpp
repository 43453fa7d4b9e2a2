#include "src/online/ads.h"

#include "engine/core/engine.h"
#include "src/online/ads_providers.h"
#include "src/online/sdk/sdk_event_log.h"

namespace {

template <class T>
T* FindProvider() {
  if (!eng::Engine::HasCurrent()) return nullptr;
  return eng::Engine::Current().scene().FindFirst<T>();
}

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

void ADS::OpenInter(const std::function<void()>& proc) {
  AdsInterstetial* ad = FindProvider<AdsInterstetial>();
  // No advertising SDK is wired in: the request is written to the event log, so a run shows
  // where an advert would have come.
  sdk::AppendEvent("ads", "interstitial", {{"shown", ad ? "1" : "0"}});
  if (!ad) {
    Call(proc);
    return;
  }
  // This request's handler only: removed again once the advert is over.
  eng::Multicast<>::Handler done([proc] { Call(proc); });
  ad->OnEarnedReward += done;
  ad->PlayVideo();
  ad->OnEarnedReward -= done;
}

bool ADS::IsAvaliableReward() { return FindProvider<AdsRevardVideo>() != nullptr; }

void ADS::OpenReward(const std::function<void()>& onReward, const std::function<void()>& onClose) {
  AdsRevardVideo* ad = FindProvider<AdsRevardVideo>();
  if (!ad) {
    Call(onClose);
    return;
  }
  eng::Multicast<>::Handler reward([onReward] { Call(onReward); });
  eng::Multicast<>::Handler close([onClose] { Call(onClose); });
  ad->OnEarnedReward += reward;
  ad->OnForceCloseReward += close;
  ad->PlayVideo();
  ad->OnEarnedReward -= reward;
  ad->OnForceCloseReward -= close;
}
