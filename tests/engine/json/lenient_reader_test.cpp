// The general reader: strict JSON as it is, plus unquoted keys and words.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.h"

namespace {

using eng::Json;

// The keys are deliberately not in alphabetical order: an object that sorted them would start with
// app_ver and fail the first check.
TEST(LenientReader, ReadsUnquotedKeysAndWordsInOrder) {
  Json j = eng::ParseJson("{cmd:none, param:{},uid:0,app_ver:0}");
  ASSERT_TRUE(j.is_object());
  // The iterator is stepped through four entries below, so a wrong size has to end the test here.
  ASSERT_EQ(j.size(), 4u);
  auto it = j.begin();
  EXPECT_EQ(it.key(), "cmd");
  EXPECT_EQ(it.value(), "none");
  ++it;
  EXPECT_EQ(it.key(), "param");
  EXPECT_TRUE(it.value().is_object());
  EXPECT_TRUE(it.value().empty());
  ++it;
  EXPECT_EQ(it.key(), "uid");
  EXPECT_TRUE(it.value().is_number_integer());
  EXPECT_EQ(it.value(), 0);
  ++it;
  EXPECT_EQ(it.key(), "app_ver");
  EXPECT_EQ(it.value(), 0);
}

TEST(LenientReader, StrictTextReadsExactlyAsStrictJson) {
  const std::string text =
      R"({"z":1,"a":[1,2.5,-3e2,"s\n\u00e9"],"m":{"k":null,"t":true,"f":false},"big":9007199254740993})";
  Json j = eng::ParseJson(text);
  EXPECT_EQ(j, Json::parse(text));
  // == treats 1 and 1.0 as equal; the dumped text also tells an integer from a float.
  EXPECT_EQ(j.dump(), Json::parse(text).dump());
  EXPECT_EQ(j.begin().key(), "z");
  // This is 2^53 + 1, which a double cannot hold: read through one it would come back as
  // 9007199254740992.
  EXPECT_EQ(j["big"].get<int64_t>(), 9007199254740993);
}

TEST(LenientReader, WordsBecomeNumbersLiteralsOrStrings) {
  struct Case {
    const char* text;
    Json expected;
  };
  // The whole word decides its type, so 12 is a number while 12abc is a string and not 12 with a
  // tail.
  const Case cases[] = {
      {"{v:12}", Json{{"v", 12}}},
      {"{v:-1.5}", Json{{"v", -1.5}}},
      {"{v:true, w:false, n:null}", Json{{"v", true}, {"w", false}, {"n", nullptr}}},
      {"{v:hello_world}", Json{{"v", "hello_world"}}},
      {"{v:12abc}", Json{{"v", "12abc"}}},
      {"{v:'single quoted', \"w\":\"x\"}", Json{{"v", "single quoted"}, {"w", "x"}}},
      {"{v:[a, 1, {b:c}]}", Json{{"v", Json::array({"a", 1, Json{{"b", "c"}}})}}},
      {"{v:1,}", Json{{"v", 1}}},
      {"[1,2,]", Json::array({1, 2})},
      {"// note\n{v: /* inline */ 1}", Json{{"v", 1}}},
      {"{'k':'it\\'s'}", Json{{"k", "it's"}}},
  };
  for (const Case& c : cases) {
    Json got;
    ASSERT_NO_THROW(got = eng::ParseJson(c.text)) << c.text;
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(LenientReader, RefusesTextItCannotRead) {
  // Leniency covers quoting, comments and trailing commas, not structure: a missing value, colon,
  // comma, key or closing mark throws, and so does text after the value. Blank text throws too,
  // where eng::ReadRecord gives an empty optional.
  for (const char* text :
       {"", "   ", "{v:}", "{v 1}", "[1 2]", "{v:'open", "{v:1", "{v:1} tail", "{:1}", "}"}) {
    EXPECT_THROW(eng::ParseJson(text), eng::JsonError) << "[" << text << "]";
  }
}

TEST(LenientReader, BrokenTextNeverYieldsUnwritableStrings) {
  // A lone surrogate escape and a stray byte that is no UTF-8 both become U+FFFD, so the
  // tree can always be written out again.
  struct Case {
    std::string text;
    std::string value;
  };
  const Case cases[] = {
      {R"({v:'\ud800'})", "\xEF\xBF\xBD"},
      {R"({v:'\ud800\u0041'})",
       "\xEF\xBF\xBD"
       "A"},
      {R"({v:'\udc00x'})",
       "\xEF\xBF\xBD"
       "x"},
      {R"({v:'\ud83d\ude00'})", "\xF0\x9F\x98\x80"},
      {"{\"v\":\"caf\xE9\"}", "caf\xEF\xBF\xBD"},
      {"{v:caf\xE9}", "caf\xEF\xBF\xBD"},
      {"{v:'\xC3\xA9'}", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    Json j;
    ASSERT_NO_THROW(j = eng::ParseJson(c.text)) << c.text;
    EXPECT_EQ(j["v"], c.value) << c.text;
    // dump() throws on a string that is not valid UTF-8, which is why the reader must repair the
    // bytes.
    EXPECT_NO_THROW(j.dump()) << c.text;
  }
}

TEST(LenientReader, DeepNestingIsRefusedWithoutACrash) {
  const int deep = 200000;
  for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{a:", "}"}}) {
    std::string text;
    for (int i = 0; i < deep; ++i) text += open;
    for (int i = 0; i < deep; ++i) text += close;
    EXPECT_THROW(eng::ParseJson(text), eng::JsonError) << open;
  }
  // Quotes that hide brackets from the quick scan are caught by the reader itself.
  std::string sneaky = "{a:'\"', b:";
  for (int i = 0; i < deep; ++i) sneaky += "[";
  EXPECT_THROW(eng::ParseJson(sneaky), eng::JsonError);

  std::string fine;
  for (int i = 0; i < eng::MaxFileJsonDepth; ++i) fine += "[";
  for (int i = 0; i < eng::MaxFileJsonDepth; ++i) fine += "]";
  EXPECT_NO_THROW(eng::ParseJson(fine));
  // One level more, behind such a quote, is refused too: the tree it made could not be read
  // back once written.
  auto nested = [](int n) { return std::string(size_t(n), '[') + std::string(size_t(n), ']'); };
  const std::string quote = "['\"',";
  // The outer array of the prefix is a level itself, so nesting of MaxFileJsonDepth inside it
  // makes one too many, and MaxFileJsonDepth - 1 lands exactly on the limit.
  EXPECT_THROW(eng::ParseJson(quote + nested(eng::MaxFileJsonDepth) + "]"), eng::JsonError);
  eng::Json tree;
  ASSERT_NO_THROW(tree = eng::ParseJson(quote + nested(eng::MaxFileJsonDepth - 1) + "]"));
  // dump() writes the quote as an escaped double-quoted string, so this second read meets the
  // brackets in the open and must still accept them.
  EXPECT_EQ(eng::ParseJson(tree.dump()), tree);
}

}  // namespace
