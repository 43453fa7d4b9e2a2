// Nothing lost to a crash: the side file of unsaved changes, offered back when the editor
// opens the slot again, and the question before the menu button discards changes.
#include "src/editor/ed_side_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/ed_core_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* kLevel = R"({"ver": 1, "sid": 9, "objects": {"coin_a": [[0, 10]]}})";
// Holds one coin and one block more than kLevel, so the exported objects show which of the two
// files was opened.
const char* kSideLevel =
    R"({"ver": 1, "sid": 9, "objects": {"coin_a": [[0, 10], [1, 20]], "block_a": [[2, 30]]}})";
const char* kSide = "ustage_0.json.unsaved";

class SideFile : public EditorCoreTest {
protected:
  SideFile() { StageUserManager::currLevel = 0; }
  // Sets a file's modification time `seconds` from now.
  void Age(const std::string& name, int seconds) {
    // Negative seconds make the file older. The time is set by hand because two files written one
    // after the other may get equal times.
    fs::last_write_time(folders.data / name,
                        fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
  }
  void Change() { stage().AddItem("coin_a", eng::Json::parse("[-1, 50]")); }
};

TEST_F(SideFile, WrittenTwoSecondsAfterTheLastChangeAndRemovedBySaving) {
  WriteLevel("ustage_0.json", kLevel);
  Open();
  Change();
  Frames(60);  // 1 s
  Change();    // the wait starts again
  // 150 frames since the first change but 90 since the second: a wait that was not restarted would
  // already have written the file.
  Frames(90);  // 1.5 s after the last change
  EXPECT_FALSE(folders.data.Exists(kSide));
  // Now 130 frames, about 2.2 s, since the last change.
  Frames(40);
  ASSERT_TRUE(folders.data.Exists(kSide));
  EXPECT_EQ(eng::Json::parse(folders.data.Read(kSide)), stage().Export());
  EXPECT_TRUE(confirm->asked.empty());

  core->CMD_SaveStage();
  EXPECT_FALSE(folders.data.Exists(kSide));
  EXPECT_FALSE(core->IsDirty());
}

TEST_F(SideFile, GoingToTheBackgroundWritesAWaitingSideFileAtOnce) {
  WriteLevel("ustage_0.json", kLevel);
  Open();
  engine().SendApplicationPause(true);
  EXPECT_FALSE(folders.data.Exists(kSide));  // nothing changed
  Change();
  // No frame runs after the change, so the write cannot depend on the wait running out.
  engine().SendApplicationPause(true);
  ASSERT_TRUE(folders.data.Exists(kSide));
  EXPECT_EQ(eng::Json::parse(folders.data.Read(kSide)), stage().Export());
}

TEST_F(SideFile, UndoneBackToTheSavedLevelLeavesNoSideFile) {
  WriteLevel("ustage_0.json", kLevel);
  Open();
  Change();
  Frames(150);
  ASSERT_TRUE(folders.data.Exists(kSide));
  core->CMD_Undo();
  EXPECT_FALSE(core->IsDirty());
  // The level matches the saved one at once, but the side file is given another full wait to go.
  Frames(150);
  EXPECT_FALSE(folders.data.Exists(kSide));
}

TEST_F(SideFile, ANewerSideFileIsOfferedAndYesOpensItsLevelUnsaved) {
  WriteLevel("ustage_0.json", kLevel);
  WriteLevel(kSide, kSideLevel);
  // The side file is now about a minute newer than the level, which is what gets it offered.
  Age("ustage_0.json", -60);
  Open();
  ASSERT_EQ(confirm->asked, std::vector<std::string>{"Restore?"});
  confirm->Answer(true);
  Frames(1);
  ASSERT_EQ(loads[SceneNames::Editor], 1);
  // The editor scene again, opening the side file's level.
  Open();
  EXPECT_TRUE(confirm->asked.empty());
  eng::Json want = eng::Json::parse(kSideLevel);
  EXPECT_EQ(stage().Export()["objects"], want["objects"]);
  // The level file on disk still has the old objects, so the restored level counts as unsaved.
  EXPECT_TRUE(core->IsDirty());
  // Still unsaved: leaving by the menu asks.
  core->CMD_MainMenu();
  EXPECT_EQ(confirm->asked, std::vector<std::string>{"Leave?"});
}

TEST_F(SideFile, NoRemovesTheSideFileAndAnOlderOneIsNotOffered) {
  WriteLevel("ustage_0.json", kLevel);
  WriteLevel(kSide, kSideLevel);
  Age(kSide, -60);
  Open();
  EXPECT_TRUE(confirm->asked.empty());
  // Nothing was changed, so this leaves without a question. The older side file must survive it,
  // because the next opening relies on it.
  core->CMD_MainMenu();
  Frames(1);

  // A missing level file and a side file: offered; no removes it.
  std::filesystem::remove(folders.data / "ustage_0.json");
  Open();
  ASSERT_EQ(confirm->asked.size(), 1u);
  confirm->Answer(false);
  EXPECT_FALSE(folders.data.Exists(kSide));
  // With the level file missing and the side file refused, the slot opens empty.
  EXPECT_EQ(stage().Export()["objects"], eng::Json::object());
}

TEST_F(SideFile, MenuAsksOnlyWithUnsavedChanges) {
  WriteLevel("ustage_0.json", kLevel);
  Open();
  core->CMD_MainMenu();  // nothing changed: at once
  EXPECT_TRUE(confirm->asked.empty());
  Frames(1);
  EXPECT_EQ(loads[SceneNames::Start], 1);

  Open();
  Change();
  Frames(150);
  ASSERT_TRUE(folders.data.Exists(kSide));
  core->CMD_MainMenu();
  ASSERT_EQ(confirm->asked.size(), 1u);
  // Answering no keeps both the scene and the side file; the yes further down discards the changes
  // and removes the file.
  confirm->Answer(false);
  Frames(1);
  EXPECT_EQ(loads[SceneNames::Start], 1);  // stayed
  EXPECT_TRUE(folders.data.Exists(kSide));
  core->CMD_MainMenu();
  confirm->Answer(true);
  Frames(1);
  EXPECT_EQ(loads[SceneNames::Start], 2);
  EXPECT_FALSE(folders.data.Exists(kSide));
}

TEST_F(SideFile, WithoutAConfirmDialogTheMenuLeavesAtOnceDiscarding) {
  WriteLevel("ustage_0.json", kLevel);
  // Opens without the confirm dialog, so leaving cannot wait for an answer.
  Open(false);
  Change();
  Frames(150);
  ASSERT_TRUE(folders.data.Exists(kSide));
  core->CMD_MainMenu();
  Frames(1);
  EXPECT_EQ(loads[SceneNames::Start], 1);
  EXPECT_FALSE(folders.data.Exists(kSide));
}

TEST_F(SideFile, ABrokenSideFileIsKeptAsideNotLoaded) {
  WriteLevel("ustage_0.json", kLevel);
  // Cut off in the middle of the JSON, so parsing fails. The file ends up under the .broken name:
  // it is kept, while the name looked for at the next opening is free.
  WriteLevel(kSide, "{\"objects\": ");
  EdSideFile side("ustage_0.json");
  EXPECT_FALSE(side.Read());
  EXPECT_FALSE(folders.data.Exists(kSide));
  EXPECT_TRUE(folders.data.Exists(std::string(kSide) + ".broken"));
}

}  // namespace
