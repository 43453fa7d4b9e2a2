#pragma once
// Runs one engine callback; an error it throws is logged with its text and the frame goes on.
#include <exception>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace eng {

template <class F>
bool SafeCall(std::string_view what, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::Error(std::string(what) + "> " + e.what());
  } catch (...) {
    log::Error(std::string(what) + "> unknown error");
  }
  return false;
}

}  // namespace eng
