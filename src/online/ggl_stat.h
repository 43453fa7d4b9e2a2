#pragma once
// Hooks for a platform statistics service; each completes at once and sends nothing.
#include <functional>

class GglStat {
public:
  static void Init(const std::function<void()>& onDone) {
    if (onDone) onDone();
  }
  static void EvLogin() {}
  static void EvLevelDone(int /*levelNum*/, bool /*isDone*/, bool /*killed*/) {}
  static void EvLevelUp() {}
  static void EvConversionLevelDone() {}
};
