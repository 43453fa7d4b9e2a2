// The record type checker: every value the record reader would not take as its field
// holds it, by path, and nothing else.
#include "engine/json/record_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A record names its fields through a static Fields, which calls f with each JSON key and the
// member it belongs to. Taking self as auto& lets one list serve both const and mutable records.
struct Part {
  int32_t count = 7;
  std::string label = "part";
  static void Fields(auto& self, auto& f) {
    f("count", self.count);
    f("label", self.label);
  }
};

// An array of records inside a record, so that a path has to mix names and indexes, as in
// groups[1].parts[2].count.
struct Group {
  std::vector<Part> parts;
  static void Fields(auto& self, auto& f) { f("parts", self.parts); }
};

// The checker judges an enum by its underlying type and not by its enumerators: -32768 passes
// although no name has it, while 40000 is refused as too big for 16 bits.
enum class Mode : int16_t { Off = 0, On = 1 };

// Holds one field for each kind the checker tells apart. The defaults have no part in these tests,
// as RecordTypeProblems is given the type and the JSON but no instance.
struct Sample {
  int32_t small = 5;
  int64_t big = -1;
  uint32_t count = 0;
  uint64_t huge = 0;
  uint8_t tiny = 0;
  float ratio = 0.5f;
  double exact = 2.25;
  bool on = true;
  std::string name = "default";
  std::vector<int32_t> list;
  std::vector<Group> groups;
  Part part;
  // Read as an object with the keys x, y and z, each of them optional; an array of three numbers
  // is a wrong kind.
  glm::vec3 where{0.0f};
  Mode mode = Mode::Off;
  std::optional<std::string> note;
  std::map<std::string, int32_t> byName;
  // A raw JSON field takes a value of whatever kind, null included, so it gives no problem.
  eng::Json extra;
  static void Fields(auto& self, auto& f) {
    f("small", self.small);
    f("big", self.big);
    f("count", self.count);
    f("huge", self.huge);
    f("tiny", self.tiny);
    f("ratio", self.ratio);
    f("exact", self.exact);
    f("on", self.on);
    f("name", self.name);
    f("list", self.list);
    f("groups", self.groups);
    f("part", self.part);
    f("where", self.where);
    f("mode", self.mode);
    f("note", self.note);
    f("byName", self.byName);
    f("extra", self.extra);
  }
};

// Parses with the strict parser and keeps the problems in the order the checker gives them. The
// tests compare whole lists, so a missing, additional or reordered line fails.
std::vector<std::string> Problems(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& p : eng::RecordTypeProblems<Sample>(eng::Json::parse(text)))
    out.push_back(p.Text());
  return out;
}

using Lines = std::vector<std::string>;

TEST(RecordTypeCheck, ReportsEachValueOfTheWrongKindByPath) {
  struct Case {
    const char* json;
    Lines expected;
  };
  // Absent keys and unknown keys are no problem, whatever an unknown one holds. A container of the
  // wrong kind is reported once, at its own path, and checking goes on with its siblings: in the
  // groups case the string "3" sits at index 2 of parts in group 1, and the 7 after that group is
  // still reported as groups[2].
  for (const Case& c : {
           Case{R"({})", {}},
           Case{R"({"unknown": "x", "other": [1, {"a": null}]})", {}},
           Case{R"({"small": 1, "big": -2, "ratio": 3, "exact": 0.1, "on": false, "name": "n",
                   "list": [1, 2], "groups": [{"parts": [{"count": 1, "label": "a"}]}],
                   "part": {"count": 2}, "where": {"x": 1, "z": 2.5}, "mode": 1,
                   "note": "hi", "byName": {"a": 1}, "extra": [1, "two", {}]})",
                {}},
           Case{R"({"small": "5"})", {"small: a string where a number belongs"}},
           Case{R"({"small": null})", {"small: null where a number belongs"}},
           Case{R"({"small": true})", {"small: a boolean where a number belongs"}},
           Case{R"({"name": 5})", {"name: a number where a string belongs"}},
           // A number reads as its truth; anything else is no boolean.
           Case{R"({"on": 0})", {}},
           Case{R"({"on": "yes"})", {"on: a string where a boolean belongs"}},
           Case{R"({"list": {"a": 1}})", {"list: an object where an array belongs"}},
           Case{R"({"list": [1, "2", 3, [4]]})",
                {"list[1]: a string where a number belongs",
                 "list[3]: an array where a number belongs"}},
           Case{R"({"part": "text"})", {"part: a string where an object belongs"}},
           Case{R"({"part": {"count": "x", "label": 2}})",
                {"part.count: a string where a number belongs",
                 "part.label: a number where a string belongs"}},
           Case{R"({"groups": [{"parts": []}, {"parts": [{}, {}, {"count": "3"}]}, 7]})",
                {"groups[1].parts[2].count: a string where a number belongs",
                 "groups[2]: a number where an object belongs"}},
           Case{R"({"where": [1, 2, 3]})", {"where: an array where an object belongs"}},
           Case{R"({"where": {"x": "1", "w": "ignored"}})",
                {"where.x: a string where a number belongs"}},
           Case{R"({"mode": "On"})", {"mode: a string where a number belongs"}},
           // null is an absent optional; another kind is wrong for what it holds.
           Case{R"({"note": null})", {}},
           Case{R"({"note": 5})", {"note: a number where a string belongs"}},
           Case{R"({"byName": {"a": 1, "b": "2"}})", {"byName.b: a string where a number belongs"}},
           Case{R"({"byName": [1]})", {"byName: an array where an object belongs"}},
           Case{R"({"extra": null})", {}},
       }) {
    EXPECT_EQ(Problems(c.json), c.expected) << c.json;
  }
}

TEST(RecordTypeCheck, ReportsNumbersTheFieldCannotHold) {
  struct Case {
    const char* json;
    Lines expected;
  };
  // The value is truncated before its range is judged: -0.5 becomes 0 and fits an unsigned field,
  // while -1.0 does not. The message quotes the number as JSON writes it, so 5e9 shows as
  // 5000000000.0. 10000000000000000000 still fits an unsigned 64-bit integer and is parsed as one,
  // so it is quoted without an exponent, unlike 3e19.
  for (const Case& c : {
           // Values at or close to the limits must pass; 2147483648 and 256 below are each one
           // past what their fields hold.
           Case{R"({"small": 2147483647, "big": -9223372036854775807, "count": 4294967295,
                   "huge": 18446744073709551615, "tiny": 255, "ratio": 3.4e38, "exact": 1e300, "mode": -32768})",
                {}},
           // A float truncates into an integer field as a cast would.
           Case{R"({"small": 2147483647.5, "count": -0.5, "big": 12.9})", {}},
           Case{R"({"small": 1e300})", {"small: 1e+300 does not fit a 32-bit integer"}},
           Case{R"({"small": 2147483648})", {"small: 2147483648 does not fit a 32-bit integer"}},
           Case{R"({"small": -2147483649})", {"small: -2147483649 does not fit a 32-bit integer"}},
           Case{R"({"big": 3e19})", {"big: 3e+19 does not fit a 64-bit integer"}},
           Case{R"({"big": 10000000000000000000})",
                {"big: 10000000000000000000 does not fit a 64-bit integer"}},
           Case{R"({"big": -1e19})", {"big: -1e+19 does not fit a 64-bit integer"}},
           Case{R"({"count": -1})", {"count: -1 does not fit an unsigned 32-bit integer"}},
           Case{R"({"count": -1.0})", {"count: -1.0 does not fit an unsigned 32-bit integer"}},
           Case{R"({"count": 4294967296})",
                {"count: 4294967296 does not fit an unsigned 32-bit integer"}},
           Case{R"({"huge": -1})", {"huge: -1 does not fit an unsigned 64-bit integer"}},
           Case{R"({"tiny": 256})", {"tiny: 256 does not fit an unsigned 8-bit integer"}},
           Case{R"({"mode": 40000})", {"mode: 40000 does not fit a 16-bit integer"}},
           Case{R"({"ratio": 1e39})", {"ratio: 1e+39 does not fit a float"}},
           Case{R"({"where": {"y": -1e300}})", {"where.y: -1e+300 does not fit a float"}},
           Case{R"({"list": [1, 5e9], "groups": [{"parts": [{"count": 3e19}]}]})",
                {"list[1]: 5000000000.0 does not fit a 32-bit integer",
                 "groups[0].parts[0].count: 3e+19 does not fit a 32-bit integer"}},
       }) {
    EXPECT_EQ(Problems(c.json), c.expected) << c.json;
  }
}

TEST(RecordTypeCheck, TheValueItselfAndAPathPrefix) {
  auto texts = [](const std::vector<eng::FieldProblem>& ps) {
    Lines out;
    for (const auto& p : ps) out.push_back(p.Text());
    return out;
  };
  // With no prefix the path of the top value is empty, and Text() then leaves out the colon as
  // well.
  EXPECT_EQ(texts(eng::RecordTypeProblems<Part>(eng::Json::array({1}))),
            Lines{"an array where an object belongs"});
  // The prefix goes in front of each path, so a caller that walks an array itself can name the
  // element: "[3]" and count give [3].count.
  auto ps = eng::RecordTypeProblems<Part>(eng::Json::parse(R"({"count": "x"})"), "[3]");
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].path, "[3].count");
  EXPECT_EQ(ps[0].what, "a string where a number belongs");
  // A problem with the top value has the prefix alone as its path.
  EXPECT_EQ(texts(eng::RecordTypeProblems<Part>(eng::Json::parse("7"), "items.coin")),
            Lines{"items.coin: a number where an object belongs"});
}

// The checker and the reader agree on single fields: every value the reader leaves a field
// unchanged for is reported, and a value reported yet read is a number the field could not
// hold (wrapped).
template <class T>
struct Holder {
  // Has no default, so each Holder has to be made with a starting value, which here is the
  // sentinel.
  T value;
  static void Fields(auto& self, auto& f) { f("v", self.value); }
};

// Reads each text over a field that holds the sentinel and takes an unchanged field to mean that
// the reader skipped the value. This works only while no text yields the sentinel itself, so a new
// text must not produce 77, 77.5 or "sentinel".
template <class T>
void ExpectAgreesWithRead(const T& sentinel, const std::string& type) {
  // The numbers sit around the limits of the field types: 256 is one past uint8_t, 2147483648 one
  // past int32_t, 1e300 past a float but not a double, and 10000000000000000000 past int64_t but
  // within uint64_t.
  for (const char* text : {"null",
                           "true",
                           "false",
                           "0",
                           "-1",
                           "1.5",
                           "-0.5",
                           "255",
                           "256",
                           "2147483648",
                           "1e300",
                           "3e19",
                           "10000000000000000000",
                           "-9223372036854775808",
                           "\"s\"",
                           "\"\"",
                           "[]",
                           "[1]",
                           "[\"a\"]",
                           "{}",
                           "{\"x\":1}"}) {
    eng::Json j = eng::Json::parse(std::string("{\"v\":") + text + "}");
    Holder<T> h{sentinel};
    eng::FromJson(j, h);
    bool unchanged = h.value == sentinel;
    bool reported = !eng::RecordTypeProblems<Holder<T>>(j).empty();
    std::string where = type + " from " + text;
    // A skipped value must be reported, but a reported one need not be skipped. 256 for a uint8_t
    // passes on either path as long as it is reported whenever the field keeps its sentinel; a
    // string or an array that is both taken and reported fails.
    if (unchanged) {
      EXPECT_TRUE(reported) << where << ": the reader skipped it unreported";
    } else if (reported) {
      EXPECT_TRUE(j["v"].is_number()) << where << ": reported, yet the reader took it";
    }
  }
}

TEST(RecordTypeCheck, AgreesWithTheReaderOnEveryKindOfValue) {
  ExpectAgreesWithRead<int32_t>(77, "int32");
  ExpectAgreesWithRead<int64_t>(77, "int64");
  ExpectAgreesWithRead<uint32_t>(77, "uint32");
  ExpectAgreesWithRead<uint64_t>(77, "uint64");
  ExpectAgreesWithRead<uint8_t>(77, "uint8");
  // An enum with a fixed underlying type can hold 77 without an enumerator for it, which keeps the
  // sentinel apart from Off and On.
  ExpectAgreesWithRead<Mode>(Mode(77), "enum");
  // 77.5 is exact in binary, so comparing with == is reliable for both floating types.
  ExpectAgreesWithRead<float>(77.5f, "float");
  ExpectAgreesWithRead<double>(77.5, "double");
  ExpectAgreesWithRead<std::string>("sentinel", "string");
}

}  // namespace
