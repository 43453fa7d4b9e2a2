#pragma once
// The names the program gives itself: the engine knows none. The organisation and the
// application name the data and log folders; the title is the window's.
namespace AppNames {

inline constexpr const char* Organisation = "monowheel";
inline constexpr const char* Application = "monowheel";
inline constexpr const char* Title = "Monowheel";

}  // namespace AppNames
