#pragma once
// Floating-point to_chars / from_chars for every standard library the game is built with:
// libc++ 13 (clang 14, the web build) has only the integer ones. Where the library has them
// they are used; elsewhere the portable versions below give the same text and the same values.
// Header only, so the server and the command-line reader need no library for it.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace eng {

namespace chars_detail {

template <class F>
F ReadBack(const char* text) {
  if constexpr (std::is_same_v<F, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

}  // namespace chars_detail

// The shortest text that reads back as exactly v, in the form std::to_chars picks: fixed or
// scientific ("1e+20", "1.5e-07"), whichever is shorter, fixed on a tie.
template <class F>
std::to_chars_result PortableToChars(char* first, char* last, F v) {
  static_assert(std::is_floating_point_v<F>);
  std::string out;
  if (std::isnan(v)) {
    out = std::signbit(v) ? "-nan" : "nan";
  } else if (std::isinf(v)) {
    out = v < 0 ? "-inf" : "inf";
  } else if (v == 0) {
    out = std::signbit(v) ? "-0" : "0";
  } else {
    // The fewest significant digits that survive the round trip.
    char sci[64];
    constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
      if (chars_detail::ReadBack<F>(sci) == v) break;
    }
    // sci is "-d.ddde±xx": split it into the sign, the digits and the exponent.
    std::string s(sci);
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the decimal point
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    int n = static_cast<int>(digits.size());
    if (exponent < 0) {
      fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
      // A whole number is written with its exact digits, not the shortest ones padded with 0s.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
      fixed = whole;
    } else {
      fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<size_t>(exponent + 1));
    }
    out = (negative ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
  }
  if (out.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc()};
}

// Reads a number as std::from_chars does in its general format: an optional '-', no leading
// space or '+', decimal or scientific digits, "inf" and "nan"; ptr ends where the number does.
template <class F>
std::from_chars_result PortableFromChars(const char* first, const char* last, F& value) {
  static_assert(std::is_floating_point_v<F>);
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || *p == '+' || std::isspace(static_cast<unsigned char>(*p)))
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  // strtod would read "0x1p3" as hexadecimal; the general format stops after the "0".
  size_t lead = static_cast<size_t>(p - first);
  if (text.size() > lead + 1 && text[lead] == '0' &&
      (text[lead + 1] == 'x' || text[lead + 1] == 'X'))
    text.resize(lead + 1);
  char* end = nullptr;
  errno = 0;
  F parsed;
  if constexpr (std::is_same_v<F, float>)
    parsed = std::strtof(text.c_str(), &end);
  else
    parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
    return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

// The standard library's where it has them, the portable ones where it does not.
template <class F>
std::to_chars_result ToChars(char* first, char* last, F v) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, v);
#else
  return PortableToChars(first, last, v);
#endif
}

template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return PortableFromChars(first, last, value);
#endif
}

}  // namespace eng
