#pragma once
// Our stand-in for the social SDK: initialisation and application events.
#include <optional>
#include <string>

#include "engine/json/json.h"

class SocialSdk {
public:
  static void Init();
  static bool initialised();
  // An application event, with the number it adds to the event's sum and its parameters
  // when it has them, as the SDK's own call takes them.
  static void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                          const eng::Json& parameters = eng::Json::object());
};
