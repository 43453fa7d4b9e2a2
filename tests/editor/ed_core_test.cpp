// The editor core in a small editor scene: opening a slot, the time line, delete mode, the
// tools, the slot and save commands, undo and redo through the buttons' commands and keys.
#include "src/editor/ed_core.h"

#include <gtest/gtest.h>

#include "editor/ed_core_fixture.h"
#include "src/core/g.h"

namespace {

// Two rows of coins (two groups) and a block at 65: the finish is at 85.
const char* kSlotLevel = R"({
   "ver": 3, "sid": 7, "stageFileName": "ustage_0.json", "cursorPos": { "x": 0, "y": 0, "z": 30 },
   "objects": {
      "coin_a": [ [-1, 10], [0, 10], [1, 10], [-1, 40], [0, 40] ],
      "block_a": [ [2, 65], [-2, 12] ]
   }
})";

class Editor : public EditorCoreTest {
protected:
  // The level without the cursor's place, which moving the view changes and undo does not.
  eng::Json Level() {
    eng::Json level = stage().Export();
    level.erase("cursorPos");
    return level;
  }
  void OpenSlot(int slot) {
    StageUserManager::currLevel = slot;
    WriteLevel(StageUserManager::currStageFileName(), kSlotLevel);
    Open();
  }
  FakeItem* Live(int section, size_t i) {
    IMapItem* live = stage().section(section).ItemList.at(i)->go.Get();
    return dynamic_cast<FakeItem*>(live);
  }
};

TEST_F(Editor, OpensTheSlotWithItsLinesAndTheCursorWhereItWas) {
  OpenSlot(2);
  EXPECT_EQ(core->textCurStage->text, "3");
  EXPECT_EQ(core->textCurStageSID->text, "SID: 7");
  EXPECT_EQ(stage().stageFileName, "ustage_2.json");
  EXPECT_EQ(G::stageFileName, "ustage_2.json");
  EXPECT_TRUE(G::isEditMode);
  EXPECT_FALSE(G::isRoundStarted);
  EXPECT_EQ(cursor->GetSnapPos(), glm::vec3(0, 0, 30));
  EXPECT_FLOAT_EQ(cursor->mGridSize, 4);
  EXPECT_EQ(walls->wallList.size(), 31u);
  EXPECT_EQ(core->groupManager.GroupCount(), 2);
  // The editor's live window: everything here is live.
  EXPECT_NE(Live(3, 0), nullptr);
}

TEST_F(Editor, TimeLineUpToTheFinishAndPastIt) {
  OpenSlot(0);
  ASSERT_FLOAT_EQ(stage().finishDist(), 85);
  EXPECT_EQ(Time(), "time: 3.0:10.0  z: 30");
  cursor->SetPos({0, 0, 101});
  EXPECT_EQ(Time(), "Finished  z: 101");
  // The z shown is the real one, truncated; the time is the snapped one's.
  cursor->SetPos({0, 0, 40.9f});
  EXPECT_EQ(Time(), "time: 4.0:10.0  z: 40");
  EXPECT_EQ(EdCore::TimeLine(100, 100, 85, 10), "time: 10.0:10.0  z: 100");
}

TEST_F(Editor, DeleteModeOverARowOfCoinsRecoloursTheOtherGroup) {
  OpenSlot(0);
  ASSERT_EQ(Live(2, 0)->groupNumber, 1);  // the row at 40
  cursor->SetPos({-1, 0, 10});
  core->CMD_ToggleDelMode(true);
  EXPECT_TRUE(core->deleteToggle->isOn());
  EXPECT_EQ(stage().section(0).ItemList.size(), 3u);  // at once
  cursor->SetPos({0, 0, 10});
  cursor->SetPos({1, 0, 10});
  cursor->SetPos({-2, 0, 12});  // the block goes too
  EXPECT_TRUE(stage().section(0).ItemList.empty());
  EXPECT_EQ(core->groupManager.GroupCount(), 1);
  EXPECT_EQ(Live(2, 0)->groupNumber, 0);
  EXPECT_EQ(Live(2, 1)->groupNumber, 0);
  core->CMD_ToggleDelMode(false);
  cursor->SetPos({0, 0, 40});
  EXPECT_EQ(stage().section(2).ItemList.size(), 2u);
}

TEST_F(Editor, UndoAndRedoByCommandsAndKeysRestoreTheExactLevel) {
  OpenSlot(0);
  const eng::Json opened = Level();
  EXPECT_FALSE(core->undoButton->interactable);

  // Place (as a kit does), then delete the middle coin of the row.
  stage().AddItem("coin_a", eng::Json::parse("[3, 11]"));
  Frames(1);
  const eng::Json placed = Level();
  EXPECT_TRUE(core->undoButton->interactable);
  cursor->SetPos({0, 0, 10});
  core->CMD_ToggleDelMode(true);
  core->CMD_ToggleDelMode(false);
  const eng::Json deleted = Level();
  // Copy the first section, paste it over the third, clear the first.
  core->CMD_CopySection();
  cursor->SetPos({0, 0, 45});
  core->CMD_PasteSection();
  const eng::Json pasted = Level();
  cursor->SetPos({0, 0, 5});
  core->CMD_ClearSection();
  const eng::Json cleared = Level();
  EXPECT_EQ(core->history()->undoCount(), 4u);

  const std::vector<eng::Json> states = {opened, placed, deleted, pasted, cleared};
  for (size_t i = states.size() - 1; i > 0; --i) {
    KeyTap({"left ctrl", "z"});
    EXPECT_EQ(Level(), states[i - 1]) << "undo to state " << i - 1;
  }
  EXPECT_FALSE(core->undoButton->interactable);
  EXPECT_TRUE(core->redoButton->interactable);
  KeyTap({"left ctrl", "left shift", "z"});
  EXPECT_EQ(Level(), placed);
  KeyTap({"right ctrl", "y"});
  EXPECT_EQ(Level(), deleted);
  core->CMD_Redo();
  core->CMD_Redo();
  EXPECT_EQ(Level(), cleared);
  EXPECT_FALSE(core->redoButton->interactable);
  // The coin groups follow the level: the coins put back by undoing the clear are in groups
  // again (their old groups went with the rebuild after the clear).
  core->CMD_Undo();
  int coins = 0;
  for (const ItemHandlerPtr& item : stage().section(0).ItemList)
    if (item->itemType == MAP_ITEM_TYPE::COIN) {
      ++coins;
      EXPECT_NE(item->group(), nullptr);
    }
  EXPECT_EQ(coins, 3);
}

TEST_F(Editor, TheRouteCheckHearsOfEveryCommittedChangeOnce) {
  OpenSlot(0);
  EXPECT_EQ(route->watched, &stage());
  EXPECT_EQ(route->changes, 0);
  stage().AddItem("coin_a", eng::Json::parse("[3, 11]"));
  stage().AddItem("coin_a", eng::Json::parse("[3, 13]"));
  Frames(3);
  EXPECT_EQ(route->changes, 1);  // one step
  core->CMD_Undo();
  core->CMD_Redo();
  EXPECT_EQ(route->changes, 3);
  core->CMD_CopySection();  // no change of the level
  core->CMD_SaveStage();    // nor is a save
  EXPECT_EQ(route->changes, 3);
}

TEST_F(Editor, NumberKeysPickToolsAndDeleteFlipsModeAndToggleTogether) {
  OpenSlot(0);
  KeyTap({"3"});
  KeyTap({"keypad 9"});
  EXPECT_EQ(panel->picked, (std::vector<int>{2, 8}));
  KeyTap({"delete"});
  EXPECT_TRUE(core->isDeleteMode);
  EXPECT_TRUE(core->deleteToggle->isOn());
  KeyTap({"delete"});
  EXPECT_FALSE(core->isDeleteMode);
  EXPECT_FALSE(core->deleteToggle->isOn());
  // The toggle's own click reaches the mode through the command it is bound to.
  core->deleteToggle->onValueChanged += [this](bool on) { core->CMD_ToggleDelMode(on); };
  core->deleteToggle->SetIsOn(true);
  EXPECT_TRUE(core->isDeleteMode);
}

TEST_F(Editor, KeysAndWheelWaitWhileAQuestionIsOpen) {
  OpenSlot(0);
  stage().AddItem("coin_a", eng::Json::parse("[3, 11]"));
  core->CMD_MainMenu();
  ASSERT_TRUE(confirm->IsOpen());
  const glm::vec3 at = cursor->GetSnapPos();
  KeyTap({"up"});
  KeyTap({"delete"});
  KeyTap({"left ctrl", "z"});
  engine().InjectInput([](eng::Input& in) { in.Wheel({0, 1}, {100, 100}); });
  Frames(1);
  EXPECT_EQ(cursor->GetSnapPos(), at);
  EXPECT_FALSE(core->isDeleteMode);
  EXPECT_EQ(core->history()->undoCount(), 1u);
  confirm->Answer(false);
  KeyTap({"up"});
  EXPECT_EQ(cursor->GetSnapPos(), at + glm::vec3(0, 0, 1));
}

TEST_F(Editor, SelectingAToolReplacesTheKitAndAnUnknownKitLeavesNone) {
  ItemInfo box = CatalogueEntry("box_ed", "BOX_SMALL", "BLOCK", "simp");
  box.edname = "Small box";
  ConfDB::item.Add("box_ed", box);
  ConfDB::item.Add("odd", CatalogueEntry("odd", "BOX_SMALL", "BLOCK", "no_such_kit"));
  OpenSlot(0);
  panel->change.Invoke(*ConfDB::item.Find("box_ed"));
  ASSERT_NE(core->curToolKit, nullptr);
  eng::SceneObject* kitPanel = core->curToolKit->GetVControl();
  ASSERT_NE(kitPanel, nullptr);
  EXPECT_EQ(kitPanel->transform().parent(), &hud->transform());
  EXPECT_EQ(core->textItemName->text, "Small box");

  eng::Ref<eng::SceneObject> old = kitPanel;
  panel->change.Invoke(*ConfDB::item.Find("odd"));
  EXPECT_EQ(core->curToolKit, nullptr);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "ToolKit not found. odd"), 1);
  Frames(1);
  EXPECT_FALSE(old);  // the previous kit's panel is gone
}

TEST_F(Editor, NextSlotFromTheLastSavesCompactAndStays) {
  OpenSlot(4);
  stage().AddItem("coin_a", eng::Json::parse("[0, 90]"));
  core->CMD_StageNext();
  Frames(1);
  EXPECT_EQ(StageUserManager::currLevel, 4);
  EXPECT_EQ(loads[SceneNames::Editor], 0);
  std::string text = folders.data.Read("ustage_4.json");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(eng::Json::parse(text), stage().Export());
  EXPECT_FALSE(core->IsDirty());
}

TEST_F(Editor, PreviousSlotSavesAndReopensTheEditor) {
  OpenSlot(1);
  core->CMD_StagePrev();
  Frames(1);
  EXPECT_EQ(StageUserManager::currLevel, 0);
  EXPECT_EQ(loads[SceneNames::Editor], 1);
}

TEST_F(Editor, SaveWritesTheLevelIndentedAndStartsTheTestRound) {
  OpenSlot(0);
  stage().AddItem("jewel_a", eng::Json::parse("[1, 70]"));
  eng::Json level = stage().Export();
  core->CMD_SaveStage();
  std::string text = folders.data.Read("ustage_0.json");
  EXPECT_EQ(text.rfind("{\n   \"ver\": 3,", 0), 0u) << text.substr(0, 40);
  EXPECT_EQ(eng::Json::parse(text), level);
  Frames(1);
  EXPECT_EQ(loads[SceneNames::Game], 1);
  EXPECT_TRUE(G::isEditMode);
}

}  // namespace
