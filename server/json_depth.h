#pragma once
// Nesting bound for JSON from the network, checked before the parser sees the text.
#include <string_view>

namespace srv {

// Deepest nesting of arrays and objects the server accepts; the game's envelopes (a level
// inside an envelope) stay below ten.
inline constexpr int MaxJsonDepth = 64;

bool JsonDeeperThan(std::string_view text, int limit);

}  // namespace srv
