#pragma once
// Runs one engine callback; an error it throws is logged with its text and the frame goes on.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/log.h"

namespace eng {

// The whole line is made by line(error text), only when the call fails: for lines that
// carry more than a name before the text.
template <class L, class F>
requires std::is_invocable_r_v<std::string, L&, std::string_view>
bool SafeCallLine(L&& line, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::Error(line(std::string_view(e.what())));
  } catch (...) {
    log::Error(line(std::string_view("unknown error")));
  }
  return false;
}

// "what> error text".
template <class F>
bool SafeCall(std::string_view what, F&& f) noexcept {
  return SafeCallLine(
      [what](std::string_view error) { return std::string(what) + "> " + std::string(error); }, f);
}

// Same, with the name made only when the call fails: the frame makes very many calls.
template <class N, class F>
requires std::is_invocable_r_v<std::string, N&>
bool SafeCall(N&& name, F&& f) noexcept {
  return SafeCallLine(
      [&name](std::string_view error) { return name() + "> " + std::string(error); }, f);
}

}  // namespace eng
