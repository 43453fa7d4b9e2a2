#include "src/online/sdk/social_sdk.h"

#include "engine/log/log.h"
#include "src/online/sdk/sdk_event_log.h"

namespace {
bool gInitialised = false;
}

void SocialSdk::Init() {
  gInitialised = true;
  eng::log::Info("SocialSdk> init");
  sdk::AppendEvent("social", "init");
}

bool SocialSdk::initialised() { return gInitialised; }

void SocialSdk::LogAppEvent(const std::string& name) { sdk::AppendEvent("social", name); }
