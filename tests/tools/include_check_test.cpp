// The include checker holds the real tree to its layers and catches what would break them.
#include <gtest/gtest.h>

#include <map>

#include "include_graph.h"
#include "support/temp_dir.h"

namespace {

std::string Joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

}  // namespace

TEST(IncludeCheck, TheSourceTreeKeepsItsLayers) {
  include_check::Rules rules = include_check::ProjectRules();
  auto includes = include_check::ReadIncludes(MONOWHEEL_SOURCE_DIR, rules);
  // An empty or misplaced scan would also yield no faults, so the count proves that the tree was
  // really read.
  EXPECT_GT(includes.size(), 500u);
  std::vector<std::string> faults = include_check::Check(includes, rules);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Each case writes a small tree of its own and runs the same reader and project rules as the real
// check, so a planted fault has to be caught from the file text onwards.
TEST(IncludeCheck, PlantedFaultsAreFound) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* fault;  // a fragment of the one fault expected; nullptr: none
  };
  // The first case closes the loop a to b to a through different files, so the cycle exists
  // between folders and not between headers. Its second include has spaces round the # to try the
  // reader as well. The last two cases must pass: they guard against rules that are too strict.
  const Case cases[] = {
      {"engine folders in a cycle",
       {{"engine/a/x.h", "#include \"engine/b/y.h\"\n"},
        {"engine/b/y.h", "#pragma once\n  #  include \"engine/a/z.h\"\n"},
        {"engine/a/z.h", ""}},
       "folders that include each other: engine/a engine/b"},
      {"game folders in a cycle other than the round's",
       {{"src/config/a.h", "#include \"src/online/b.h\"\n"},
        {"src/online/b.h", "#include \"src/config/c.h\"\n"}},
       "src/config src/online"},
      {"the engine reaching into the game",
       {{"engine/a/x.cpp", "#include \"src/core/g.h\"\n"}},
       "engine/a may not include src/core/g.h"},
      {"the game including SDL",
       {{"src/gameplay/x.cpp", "#include <SDL.h>\n"}},
       "<SDL.h> belongs to a backend"},
      {"the engine core including GL",
       {{"engine/render/x.cpp", "#include <epoxy/gl.h>\n"}},
       "<epoxy/gl.h> belongs to a backend"},
      {"the round's designed cycle",
       {{"src/gameplay/a.h", "#include \"src/stage/b.h\"\n"},
        {"src/stage/b.h", "#include \"src/gameplay/c.h\"\n"}},
       nullptr},
      {"a backend including its library",
       {{"engine/render/gl/r.cpp", "#include <epoxy/gl.h>\n#include \"engine/render/m.h\"\n"}},
       nullptr},
  };
  include_check::Rules rules = include_check::ProjectRules();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir tree;
    for (const auto& [name, text] : c.files) tree.Write(name, text);
    std::vector<std::string> faults =
        include_check::Check(include_check::ReadIncludes(tree.path(), rules), rules);
    // A null fault means the tree is allowed, so any report fails the case.
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << Joined(faults);
      continue;
    }
    // Exactly one fault is wanted, so a rule that reports twice fails too. The assertion is fatal
    // because the next line reads faults[0]; it also ends the test, leaving later cases unrun.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}
