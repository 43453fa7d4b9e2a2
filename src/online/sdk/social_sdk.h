#pragma once
// Our stand-in for the social SDK: initialisation and application events.
#include <string>

class SocialSdk {
public:
  static void Init();
  static bool initialised();
  static void LogAppEvent(const std::string& name);
};
