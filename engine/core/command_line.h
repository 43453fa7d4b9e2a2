#pragma once
// The command-line reader of the game and the server: "--name value", "--name=value" and
// bare switches. Header only, so the server needs none of the engine's libraries.
#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/json/float_chars.h"

namespace eng::cli {

// The whole of s as a number; false on anything else, trailing text included.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = eng::FromChars(s.data(), s.data() + s.size(), out);
  else
    r = std::from_chars(s.data(), s.data() + s.size(), out);
  auto [p, ec] = r;
  return ec == std::errc() && p == s.data() + s.size();
}

// Takes an option's value; false refuses it.
using ValueFn = std::function<bool(const std::string&)>;

// Stores the value; an empty one is refused.
inline ValueFn Text(std::string& out) {
  return [&out](const std::string& v) {
    out = v;
    return !v.empty();
  };
}

// Returns an error text, or "" when every argument was known and its value taken.
// A switch takes no "=value".
inline std::string Walk(const std::vector<std::string>& args,
                        const std::map<std::string, ValueFn>& valued,
                        const std::map<std::string, bool*>& switches) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool inlineValue = false;
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    if (auto s = switches.find(a); s != switches.end() && !inlineValue) {
      *s->second = true;
      continue;
    }
    auto v = valued.find(a);
    if (v == valued.end()) return "unknown option '" + args[i] + "'";
    if (!inlineValue) {
      if (i + 1 >= args.size()) return "option " + a + " needs a value";
      value = args[++i];
    }
    if (!v->second(value)) return "bad value '" + value + "' for " + a;
  }
  return "";
}

}  // namespace eng::cli
