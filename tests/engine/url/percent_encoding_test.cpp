// The URL encoding the client, the server and the test servers share.
#include "engine/url/percent_encoding.h"

#include <gtest/gtest.h>

namespace {

using eng::url::BadEscape;
using eng::url::Part;
using eng::url::PercentDecode;
using eng::url::PercentEncode;

// The text holds all 256 byte values, NUL and '%' included, so the round trip also covers control
// bytes and those above 127.
TEST(PercentEncoding, EveryByteComesBackInBothParts) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  for (Part part : {Part::QueryValue, Part::Path}) {
    std::string encoded = PercentEncode(all, part);
    EXPECT_EQ(encoded.find_first_of("&#+ \"<>"), std::string::npos) << encoded;
    EXPECT_EQ(PercentDecode(encoded), all);
  }
  // The parts differ here: a path escapes '?', ';' and '=' but keeps '/', while a query value
  // keeps all four.
  EXPECT_EQ(PercentEncode("a?b;c=d/e", Part::Path), "a%3Fb%3Bc%3Dd/e");
  EXPECT_EQ(PercentEncode("a?b;c=d/e", Part::QueryValue), "a?b;c=d/e");
}

TEST(PercentEncoding, BrokenEscapesAreRefusedOrKept) {
  struct Case {
    const char* in;
    std::optional<std::string> refused;  // BadEscape::Refuse
    std::string kept;                    // BadEscape::Keep
  } cases[] = {
      {"%7B%22a%22:1%7d", "{\"a\":1}", "{\"a\":1}"},
      {"1e+5", "1e+5", "1e+5"},  // no form decoding
      {"%e2%82%ac", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"%4", std::nullopt, "%4"},
      {"100%", std::nullopt, "100%"},
      {"%G1%41", std::nullopt, "%G1A"},
      {"%%41", std::nullopt, "%A"},
  };
  for (const Case& c : cases) {
    // By default one broken escape refuses the whole text, even the good "%41" in "%G1%41". Keep
    // leaves the '%' and reads on from the next character, so "%%41" gives '%', then 'A'.
    EXPECT_EQ(PercentDecode(c.in), c.refused) << c.in;
    EXPECT_EQ(PercentDecode(c.in, BadEscape::Keep), c.kept) << c.in;
  }
}

}  // namespace
