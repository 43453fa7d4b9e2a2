#pragma once
// Runs one engine callback; an error it throws is logged with its text and the frame goes on.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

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

// Same, with the name made only when the call fails: the frame makes very many calls.
template <class N, class F>
requires std::is_invocable_r_v<std::string, N&>
bool SafeCall(N&& name, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::Error(name() + "> " + e.what());
  } catch (...) {
    log::Error(name() + "> unknown error");
  }
  return false;
}

}  // namespace eng
