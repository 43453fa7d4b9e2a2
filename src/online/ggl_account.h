#pragma once
// Hooks for a platform account service; each completes at once and sends nothing.
#include <functional>

class GglAccount {
public:
  static void Init(const std::function<void()>& onDone) {
    if (onDone) onDone();
  }
  static void LogIn(const std::function<void()>& onDone) {
    if (onDone) onDone();
  }
  static void LogOut() {}
};
