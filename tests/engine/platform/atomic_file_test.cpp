// Atomic replacement of files and the settings store built on it.
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/settings_store.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Counts the entries directly inside the folder: a sub-folder counts as one, whatever it holds. A
// temporary file left behind by a writer would raise the number.
int FilesIn(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

}  // namespace

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFile) {
  using Writer = bool (*)(const std::string&, std::string_view, std::string&);
  // A lambda without captures converts to the plain function pointer, so both writers go through
  // the same loop and must keep the same promises.
  const Writer writers[] = {[](const std::string& p, std::string_view d, std::string& e) {
                              return eng::WriteFileAtomic(p, d, e);
                            },
                            eng::ReplaceFileUnsynced};
  for (Writer write : writers) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(write(dir / "a.json", "first version, rather long", error)) << error;
    // Shorter than the first text on purpose: a write over the old bytes in place would leave the
    // tail of the first version behind "second".
    ASSERT_TRUE(write(dir / "a.json", "second", error)) << error;
    EXPECT_EQ(dir.Read("a.json"), "second");
    EXPECT_EQ(FilesIn(dir.path()), 1);
    // The writers do not create a missing folder; they fail and give the reason.
    EXPECT_FALSE(write(dir / "missing/a.json", "x", error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndSaysWhy) {
  TempDir dir;
  dir.Write("keep.json", "old");
  std::string error;
  // A folder in the way of the rename: the write must fail and the folder stay as it was.
  fs::create_directory(dir / "taken");
  // With a file inside, the folder cannot be cleared out of the way by a plain remove either.
  dir.Write("taken/inside", "x");
  EXPECT_FALSE(eng::WriteFileAtomic(dir / "taken", "new", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_FALSE(eng::WriteFileAtomic(dir / "missing/sub/keep.json", "new", error));
  EXPECT_EQ(dir.Read("keep.json"), "old");
  // The two entries are keep.json and the folder "taken". A temporary file left over from the
  // failed rename would make three.
  EXPECT_EQ(FilesIn(dir.path()), 2);
}

TEST(AtomicFile, AfterWriteHookHearsEachSuccessfulWriteOnly) {
  TempDir dir;
  std::vector<std::string> heard;
  eng::SetAfterWriteHook([&](const std::string& path) { heard.push_back(path); });
  std::string error;
  EXPECT_TRUE(eng::WriteFileAtomic(dir / "a.json", "1", error));
  EXPECT_TRUE(eng::ReplaceFileUnsynced(dir / "b.json", "2", error));
  // Keeping a copy counts as a write too, and the hook hears the name of the copy, not a.json.
  EXPECT_EQ(eng::KeepBrokenCopy(dir / "a.json", "old"), dir / "a.json.broken");
  // Failures: no folder to write in, and a folder in the way of the rename.
  EXPECT_FALSE(eng::WriteFileAtomic(dir / "missing/c.json", "3", error));
  fs::create_directory(dir / "taken");
  dir.Write("taken/inside", "x");
  EXPECT_FALSE(eng::ReplaceFileUnsynced(dir / "taken", "4", error));
  const std::vector<std::string> expected = {dir / "a.json", dir / "b.json", dir / "a.json.broken"};
  EXPECT_EQ(heard, expected);
  // An empty function takes the hook off. The hook refers to the local vector, so it must be gone
  // before the test returns, or a later write would push into a dead object.
  eng::SetAfterWriteHook({});
  EXPECT_TRUE(eng::WriteFileAtomic(dir / "a.json", "5", error));
  EXPECT_EQ(heard.size(), expected.size());
}

TEST(AtomicFile, BrokenFilesAreKeptUnderNumberedNames) {
  TempDir dir;
  dir.Write("save.json", "one");
  EXPECT_EQ(eng::KeepBrokenFile(dir / "save.json"), dir / "save.json.broken");
  dir.Write("save.json", "two");
  // The plain .broken name is taken by now, so numbering begins at 2 and the earlier file keeps
  // its text.
  EXPECT_EQ(eng::KeepBrokenFile(dir / "save.json"), dir / "save.json.broken.2");
  EXPECT_EQ(dir.Read("save.json.broken"), "one");
  EXPECT_EQ(dir.Read("save.json.broken.2"), "two");
  // The broken file is moved, not copied, which leaves its name free for a new file.
  EXPECT_FALSE(dir.Exists("save.json"));
}

TEST(SettingsStore, ValuesSurviveAReopen) {
  TempDir dir;
  {
    // The inner scope destroys this store before the same file is opened again, so the values
    // checked below come from the disk and not from this object.
    eng::SettingsStore s(dir / "settings.json");
    EXPECT_FALSE(s.HasKey("APP_INSTALLED"));
    EXPECT_TRUE(s.SetInt("APP_INSTALLED", 1));
    EXPECT_TRUE(s.SetString("name", "Ann"));
    EXPECT_TRUE(s.SetInt("gone", 3));
    EXPECT_TRUE(s.DeleteKey("gone"));
  }
  eng::SettingsStore again(dir / "settings.json");
  EXPECT_TRUE(again.HasKey("APP_INSTALLED"));
  EXPECT_EQ(again.GetInt("APP_INSTALLED"), 1);
  EXPECT_EQ(again.GetString("name"), "Ann");
  EXPECT_FALSE(again.HasKey("gone"));
  // The key exists but holds "Ann": a value of another type gives the caller's fallback, 7.
  EXPECT_EQ(again.GetInt("name", 7), 7);
}

TEST(SettingsStore, BrokenFileIsKeptAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  // The closing brace is missing. The one pair is complete, yet nothing is salvaged from a file
  // that does not parse as a whole.
  dir.Write("settings.json", "{\"APP_INSTALLED\": 1");
  // Must stand before the store, which reads the file and logs its warning while it is being
  // constructed.
  eng::log::ScopedCapture log;
  eng::SettingsStore s(dir / "settings.json");
  EXPECT_FALSE(s.HasKey("APP_INSTALLED"));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "Settings> "), 1);
  EXPECT_EQ(dir.Read("settings.json.broken"), "{\"APP_INSTALLED\": 1");
}

TEST(SettingsStore, NumbersAnIntegerCannotHoldGiveTheFallback) {
  TempDir dir;
  // The largest int64_t is 9223372036854775807, about 9.2e18, so 3e19 and -3e19 are out of range.
  // "over" is 2^64 - 1, which fits only an unsigned 64-bit integer.
  dir.Write("settings.json",
            R"({"huge": 3e19, "neg": -3e19, "half": 1.5, "whole": 12.0, "max": 9223372036854775807,
                "over": 18446744073709551615, "text": "1"})");
  eng::SettingsStore s(dir / "settings.json");
  struct Case {
    const char* key;
    bool isInt;
    int64_t value;
  };
  // 12.0 counts as an integer because it has no fraction, while 1.5 is not rounded and the text
  // "1" is not converted.
  for (const Case& c : {Case{"huge", false, -1}, Case{"neg", false, -1}, Case{"half", false, -1},
                        Case{"whole", true, 12}, Case{"max", true, INT64_MAX},
                        Case{"over", false, -1}, Case{"text", false, -1}}) {
    // HasInt and GetInt have to agree: where the first says no, the second gives the fallback,
    // here -1.
    EXPECT_EQ(s.HasInt(c.key), c.isInt) << c.key;
    EXPECT_EQ(s.GetInt(c.key, -1), c.value) << c.key;
  }
}

TEST(SettingsStore, DeeplyNestedFileIsRefusedNotFollowed) {
  TempDir dir;
  // The brackets balance, so the text is well-formed JSON and depth is the only ground for
  // refusing it. A parser that calls itself for each level could run out of stack here.
  dir.Write("settings.json", "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  eng::log::ScopedCapture log;
  eng::SettingsStore s(dir / "settings.json");
  EXPECT_TRUE(s.recovered());
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "nested too deeply"), 1);
  EXPECT_TRUE(dir.Exists("settings.json.broken"));
}
