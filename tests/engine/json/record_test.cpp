// The record reader and writer: one JSON object onto one record, fields in order.
#include "engine/json/record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The defaults are neither zero nor empty, so a field the reader left alone can be told from one
// it cleared.
struct Part {
  int32_t count = 7;
  std::string label = "part";
  static void Fields(auto& self, auto& f) {
    f("count", self.count);
    f("label", self.label);
  }
};

enum class Kind : int32_t { None = 0, Big = 100 };

// The order in Fields is the order of the written keys, and the writer test compares exact text,
// so moving a line there or changing a default changes what the tests expect.
struct Sample {
  int32_t small = 5;
  int64_t big = -1;
  float ratio = 0.5f;
  double exact = 2.25;
  bool on = true;
  std::string name = "default";
  std::vector<int32_t> list{1, 2};
  Part part;
  std::vector<Part> parts;
  glm::vec3 where{1, 2, 3};
  Kind kind = Kind::None;
  // An empty optional is left out when written, key and all: the expected text in the writer test
  // ends with kind.
  std::optional<std::string> note;
  static void Fields(auto& self, auto& f) {
    f("small", self.small);
    f("big", self.big);
    f("ratio", self.ratio);
    f("exact", self.exact);
    f("on", self.on);
    f("name", self.name);
    f("list", self.list);
    f("part", self.part);
    f("parts", self.parts);
    f("where", self.where);
    f("kind", self.kind);
    f("note", self.note);
  }
};

TEST(RecordReader, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  std::optional<Sample> s = eng::ReadRecord<Sample>(R"({"small": 9, "nobody": [1, {"x": 2}]})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->small, 9);
  EXPECT_EQ(s->big, -1);
  EXPECT_FLOAT_EQ(s->ratio, 0.5f);
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->name, "default");
  EXPECT_EQ(s->list, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s->part.count, 7);
  EXPECT_EQ(s->where, glm::vec3(1, 2, 3));
  EXPECT_FALSE(s->note);
}

TEST(RecordReader, ReadsEveryKindOfField) {
  std::optional<Sample> s = eng::ReadRecord<Sample>(R"({
    "big": 9223372036854775807, "ratio": 1.25, "exact": 0.1, "on": false, "name": "stage",
    "list": [], "part": {"label": "inner"}, "parts": [{"count": 1}, {"count": 2, "label": "b"}],
    "where": {"x": -4.5, "z": 8}, "kind": 100, "note": "hi"})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->big, std::numeric_limits<int64_t>::max());
  EXPECT_FLOAT_EQ(s->ratio, 1.25f);
  EXPECT_DOUBLE_EQ(s->exact, 0.1);
  EXPECT_FALSE(s->on);
  EXPECT_EQ(s->name, "stage");
  EXPECT_TRUE(s->list.empty());
  // A nested record keeps its own defaults for what its object leaves out.
  EXPECT_EQ(s->part.count, 7);
  EXPECT_EQ(s->part.label, "inner");
  ASSERT_EQ(s->parts.size(), 2u);
  // New elements of an array start as a default Part, so the label missing from the first one is
  // "part".
  EXPECT_EQ(s->parts[0].label, "part");
  EXPECT_EQ(s->parts[1].count, 2);
  // y is absent from the object and keeps the default 2, as a vector is filled key by key.
  EXPECT_EQ(s->where, glm::vec3(-4.5f, 2, 8));
  EXPECT_EQ(s->kind, Kind::Big);
  EXPECT_EQ(s->note, "hi");
}

TEST(RecordReader, SixtyFourBitIntegersStayExact) {
  // The first and last values are 2^53 + 1 and its negative, which a detour through double would
  // round to an even neighbour.
  for (int64_t v : {int64_t(9007199254740993), std::numeric_limits<int64_t>::min(),
                    int64_t(-9007199254740993)}) {
    auto s = eng::ReadRecord<Sample>("{\"big\":" + std::to_string(v) + "}");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->big, v);
  }
}

TEST(RecordReader, ValuesOfTheWrongKindOrOutOfRangeKeepTheField) {
  // A value that does not fit its field costs only that field: nothing is thrown, and the rest of
  // the record is still read. The list keeps {1, 2} and is not emptied first.
  auto s = eng::ReadRecord<Sample>(
      R"({"small": 1e30, "big": "12", "name": 5, "list": {"a": 1}, "where": [1, 2, 3],
          "part": "text", "ratio": null})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->small, 5);
  EXPECT_EQ(s->big, -1);
  EXPECT_EQ(s->name, "default");
  EXPECT_EQ(s->list, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s->where, glm::vec3(1, 2, 3));
  EXPECT_EQ(s->part.label, "part");
  EXPECT_FLOAT_EQ(s->ratio, 0.5f);
  // A whole float truncates into an integer field, as a cast would.
  EXPECT_EQ(eng::ReadRecord<Sample>(R"({"small": 12.9})")->small, 12);
  // Past a float's range is no infinity, which would be written back as null.
  auto far = eng::ReadRecord<Sample>(R"({"ratio": 1e39, "where": {"y": -1e300}})");
  ASSERT_TRUE(far);
  EXPECT_FLOAT_EQ(far->ratio, 0.5f);
  EXPECT_EQ(far->where, glm::vec3(1, 2, 3));
  std::string written = eng::WriteRecord(*far);
  // Compares the texts of two writes with a read between them, so a field that came out as null or
  // lost digits on the way would show up as a difference.
  EXPECT_EQ(eng::WriteRecord(*eng::ReadRecord<Sample>(written)), written);
}

TEST(RecordReader, EmptyTextGivesNoRecordAndOtherTextMustBeAnObject) {
  EXPECT_FALSE(eng::ReadRecord<Sample>(""));
  EXPECT_FALSE(eng::ReadRecord<Sample>(" \n\t "));
  // Valid JSON that is not an object throws just as broken text does. Records are read strictly:
  // {cmd:none} is refused here although eng::ParseJson accepts it.
  for (const char* text : {"[1, 2]", "5", "\"text\"", "null", "{broken", "{cmd:none}"}) {
    EXPECT_THROW(eng::ReadRecord<Sample>(text), eng::JsonError) << text;
  }
}

TEST(RecordReader, DeepNestingIsRefusedWithoutACrash) {
  std::string text = "{\"part\":";
  for (int i = 0; i < 100000; ++i) text += "[";
  // The limit concerns the text and not the record: part would not take an array anyway, yet the
  // nesting must end in a JsonError and not in a skipped field.
  EXPECT_THROW(eng::ReadRecord<Sample>(text), eng::JsonError);
}

TEST(RecordWriter, WritesFieldsInOrderCompactOrIndented) {
  Part p;
  p.count = 3;
  EXPECT_EQ(eng::WriteRecord(p), R"({"count":3,"label":"part"})");
  // The second argument turns on indenting, two spaces a level.
  EXPECT_EQ(eng::WriteRecord(p, true), "{\n  \"count\": 3,\n  \"label\": \"part\"\n}");

  Sample s;
  s.where = {0.1f, -2, 3.5f};
  s.ratio = 0.3f;
  s.parts = {Part{}};
  // Floats are written with their own shortest digits: 0.3f gives 0.3 and not the
  // 0.30000001192092896 of its double value. A whole float keeps its fraction, so -2 is written as
  // -2.0.
  EXPECT_EQ(
      eng::WriteRecord(s),
      R"({"small":5,"big":-1,"ratio":0.3,"exact":2.25,"on":true,"name":"default",)"
      R"("list":[1,2],"part":{"count":7,"label":"part"},"parts":[{"count":7,"label":"part"}],)"
      R"("where":{"x":0.1,"y":-2.0,"z":3.5},"kind":0})");
}

TEST(RecordWriter, WhatIsWrittenReadsBackTheSame) {
  Sample s;
  s.small = -42;
  s.big = std::numeric_limits<int64_t>::min();
  s.ratio = 1.0f / 3.0f;
  s.exact = 1.0 / 3.0;
  // Covers both a two-byte UTF-8 character and quotes, which must be escaped in the text.
  s.name = "caf\xC3\xA9 \"quoted\"";
  s.parts = {Part{1, "a"}, Part{2, "b"}};
  s.where = {1e-7f, 123456.789f, -0.0f};
  s.note = "kept";
  auto back = eng::ReadRecord<Sample>(eng::WriteRecord(s, true));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->small, s.small);
  EXPECT_EQ(back->big, s.big);
  // Exact equality is meant: the shortest text of a float must read back as the very same value,
  // with no tolerance.
  EXPECT_EQ(back->ratio, s.ratio);
  EXPECT_EQ(back->exact, s.exact);
  EXPECT_EQ(back->name, s.name);
  EXPECT_EQ(back->parts[1].label, "b");
  EXPECT_EQ(back->where, s.where);
  EXPECT_EQ(back->note, s.note);
}

}  // namespace
