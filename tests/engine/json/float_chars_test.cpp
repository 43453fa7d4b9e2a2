/*
 * Checks eng::PortableToChars and eng::PortableFromChars against two measures. Where the standard
 * library has floating-point to_chars and from_chars, text, values, error codes and end positions
 * are compared with its results; on every library, written text is read back and must give the
 * same value. Values() supplies the shared floats, which are widened when doubles are tested, and
 * Portable() turns a value into text for the comparisons.
 */
#include "engine/json/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Cuts the string at r.ptr, so nothing here relies on a terminator in the buffer. A failed write
// is recorded without ending the test.
template <class F>
std::string Portable(F v) {
  char buf[64];
  auto r = eng::PortableToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

template <class F>
std::vector<F> Values() {
  using L = std::numeric_limits<F>;
  return {0.1f,    0.2f,        1.0f,   -1.0f,           100.0f,   123456.0f,       1e7f,
          1e20f,   1.5e-7f,     0.001f, 0.0001f,         0.00001f, 3.14159274f,     -2.5f,
          1234.5f, 16777216.0f, 1e-30f, L::max(),        L::min(), L::denorm_min(), L::lowest(),
          0.0f,    -0.0f,       7e22f,  123456790000.0f, 3e9f,     4.5e15f};
}

}  // namespace

#if defined(__cpp_lib_to_chars)
// Where the standard library has them, the portable versions must give its text exactly, so the
// web build writes what the native build writes.
TEST(FloatChars, PortableTextMatchesTheStandardLibrary) {
  for (float v : Values<float>()) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(Portable(v), std::string(buf, r.ptr)) << "float " << v;
  }
  std::vector<double> doubles = {0.1, 1.0 / 3, 1e100, 5e-324, 123456789012345680.0, 0.3, -1e-5};
  // Widening is exact, so 0.1f arrives as the double 0.10000000149011612 and needs far more digits
  // than it does as a float.
  for (double v : Values<float>()) doubles.push_back(v);
  for (double v : doubles) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(Portable(v), std::string(buf, r.ptr)) << "double " << v;
  }
}

TEST(FloatChars, PortableReadingMatchesTheStandardLibrary) {
  const std::vector<std::string> texts = {
      "0.1",    "-2.5",   "1e20", "1.5e-07", "3.",    ".5",      "12abc", "1e",   "1e+",
      "-",      "",       "+1",   " 1",      "0x1p3", "-0x10",   "inf",   "-inf", "1e999",
      "-1e999", "1e-999", "nan",  "abc",     "00012", "1.25e2x", "-0"};
  for (const std::string& t : texts) {
    // from_chars leaves its target alone on failure; starting both at 42 shows a portable reader
    // that writes one anyway.
    double want = 42, got = 42;
    auto ws = std::from_chars(t.data(), t.data() + t.size(), want);
    auto gs = eng::PortableFromChars(t.data(), t.data() + t.size(), got);
    EXPECT_EQ(gs.ec, ws.ec) << '"' << t << '"';
    // The end position matters for partly numeric text: "12abc" stops after 2 characters, and
    // "1e+" after 1, as an exponent without digits is not part of the number.
    EXPECT_EQ(gs.ptr - t.data(), ws.ptr - t.data()) << '"' << t << '"';
    if (!std::isnan(want)) {
      EXPECT_EQ(got, want) << '"' << t << '"';
      // -0 equals 0 under ==, so the sign needs its own check.
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << '"' << t << '"';
    }
    float wantF = 42, gotF = 42;
    auto wf = std::from_chars(t.data(), t.data() + t.size(), wantF);
    auto gf = eng::PortableFromChars(t.data(), t.data() + t.size(), gotF);
    EXPECT_EQ(gf.ec, wf.ec) << "float \"" << t << '"';
    EXPECT_EQ(gf.ptr - t.data(), wf.ptr - t.data()) << "float \"" << t << '"';
    if (!std::isnan(wantF)) {
      EXPECT_EQ(gotF, wantF) << "float \"" << t << '"';
    }
  }
}
#endif

// On every library: the text reads back as the same value, and it is the shortest that does.
TEST(FloatChars, PortableTextRoundTripsAndIsShortest) {
  for (float v : Values<float>()) {
    std::string text = Portable(v);
    float back = 0;
    auto r = eng::PortableFromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << text;
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    EXPECT_EQ(back, v) << text;
  }
  EXPECT_EQ(Portable(0.1f), "0.1");
  // Scientific form is chosen when it is shorter: 5 characters here against 21 digits.
  EXPECT_EQ(Portable(1e20f), "1e+20");
  EXPECT_EQ(Portable(1234.5f), "1234.5");
  EXPECT_EQ(Portable(-0.0f), "-0");
}

TEST(FloatChars, PortableTextRefusesATooSmallBuffer) {
  char buf[3];
  // "1234.5" needs six characters and the buffer has three; the failure then points at the
  // buffer's end, as std::to_chars does.
  auto r = eng::PortableToChars(buf, buf + sizeof buf, 1234.5f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}
