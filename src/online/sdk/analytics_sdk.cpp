/*
 * Keeps a single instance, built on first use, that passes events to the shared SDK event log.
 * LogEvent does not ask whether Init has run, and the logging switch only adds a line to the
 * game's own log.
 */
#include "src/online/sdk/analytics_sdk.h"

#include "engine/log/log.h"

AnalyticsSdk& AnalyticsSdk::Instance() {
  static AnalyticsSdk sdk;
  return sdk;
}

void AnalyticsSdk::Init(const std::string& apiKey) {
  initialised_ = true;
  // The key is a credential: only its length reaches the logs.
  eng::log::Info("AnalyticsSdk> init, key of " + std::to_string(apiKey.size()) + " characters" +
                 (logging_ ? ", logging on" : ""));
  sdk::AppendEvent("analytics", "init", {{"key_length", std::to_string(apiKey.size())}});
}

void AnalyticsSdk::LogEvent(const std::string& name) { LogEvent(name, {}); }

void AnalyticsSdk::LogEvent(const std::string& name, const sdk::Props& props) {
  if (logging_) eng::log::Info("AnalyticsSdk> event " + name);
  sdk::AppendEvent("analytics", name, props);
}
