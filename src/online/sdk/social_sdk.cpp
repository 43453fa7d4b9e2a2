/*
 * Passes application events to the SDK event log under "social", the optional sum becoming the
 * event's "value". Events are written whether or not Init has run; its flag is only reported.
 */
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

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const eng::Json& parameters) {
  sdk::AppendEvent("social", name, parameters, valueToSum);
}
