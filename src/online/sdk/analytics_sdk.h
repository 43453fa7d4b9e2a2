#pragma once
// Our stand-in for the analytics SDK: one instance, initialised with the API key at
// start-up; events go to the SDK event log.
#include <string>

#include "src/online/sdk/sdk_event_log.h"

class AnalyticsSdk {
public:
  static AnalyticsSdk& Instance();

  void SetLogging(bool on) { logging_ = on; }
  void Init(const std::string& apiKey);
  bool initialised() const { return initialised_; }
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const sdk::Props& props);

private:
  bool logging_ = false;
  bool initialised_ = false;
};
