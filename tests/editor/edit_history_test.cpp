// Undo and redo over the stage's own changes: every step brings back exactly the level file
// of before (or after), item order included.
#include "src/editor/edit_history.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/stage/stage_manager.h"
#include "stage/stage_fixture.h"

namespace {

// Items of two ids interleaved in two sections, so that a re-insert at the wrong place
// shows in the order of the exported lists.
const char* kLevel = R"({
   "ver": 1, "sid": 7, "stageFileName": "h.json", "cursorPos": { "x": 0, "y": 0, "z": 0 },
   "objects": {
      "coin_a": [ [-1, 10], [0, 10], [1, 10], [2, 30] ],
      "block_a": [ [-2, 12], [3, 31], [-3, 35] ]
   }
})";

class History : public StageTest {
protected:
  History() : factory(scene()) {
    Stage::clipboardSection.reset();
    stage = StageManager::__parser(eng::Json::parse(kLevel), "h.json");
    stage->SetItemFactory(&factory);
    stage->SetViewPoint({0, 0, 0});
    history = std::make_unique<EditHistory>(*stage);
  }
  ~History() override {
    history.reset();
    Stage::clipboardSection.reset();
  }
  eng::Json Level() const { return stage->Export(); }
  // Undo back to `before`, redo to `after`, twice over.
  void ExpectUndoRedo(const eng::Json& before, const eng::Json& after) {
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(history->Undo());
      EXPECT_EQ(Level(), before) << "after undo, round " << round;
      ASSERT_TRUE(history->Redo());
      EXPECT_EQ(Level(), after) << "after redo, round " << round;
    }
  }

  FakeFactory factory;
  std::shared_ptr<Stage> stage;
  std::unique_ptr<EditHistory> history;
};

TEST_F(History, PlaceAndDeleteGoBackAndForth) {
  eng::Json start = Level();
  ASSERT_TRUE(stage->AddItem("coin_a", eng::Json::parse("[3, 11]")));
  EXPECT_TRUE(history->Commit());
  eng::Json placed = Level();
  ExpectUndoRedo(start, placed);

  // The middle coin of the row: its place between the others must come back.
  stage->DeleteItemOnPos({0, 0, 10}, false);
  history->Commit();
  eng::Json deleted = Level();
  ASSERT_NE(deleted, placed);
  ExpectUndoRedo(placed, deleted);

  ASSERT_TRUE(history->Undo());
  ASSERT_TRUE(history->Undo());
  EXPECT_EQ(Level(), start);
  EXPECT_FALSE(history->Undo());
  // The re-inserted coin is live again at once.
  EXPECT_TRUE(stage->IsPlaceBusy({0, 0, 10}));
}

TEST_F(History, PasteAndClearRestoreTheExactLevel) {
  stage->CopySection({0, 0, 20});  // section 1: coin (2, 30), blocks (3, 31), (-3, 35)
  eng::Json start = Level();
  // Into section 0, which holds a coin at (-1, 10) already: (2, 10) and the others land,
  // interleaved with what is there in the exported lists.
  stage->PasteSection({0, 0, 5});
  history->Commit();
  eng::Json pasted = Level();
  ASSERT_NE(pasted, start);
  ExpectUndoRedo(start, pasted);

  stage->ClearSection({0, 0, 5});
  history->Commit();
  eng::Json cleared = Level();
  EXPECT_TRUE(stage->section(0).ItemList.empty());
  ExpectUndoRedo(pasted, cleared);

  ASSERT_TRUE(history->Undo());
  ASSERT_TRUE(history->Undo());
  EXPECT_EQ(Level(), start);
}

TEST_F(History, OneStepPerCommitAndANewChangeDropsTheRedoList) {
  stage->AddItem("coin_a", eng::Json::parse("[0, 50]"));
  stage->AddItem("coin_a", eng::Json::parse("[1, 50]"));
  stage->DeleteItemOnPos({-1, 0, 10}, false);
  history->Commit();
  EXPECT_EQ(history->undoCount(), 1u);
  EXPECT_FALSE(history->Commit());  // nothing new
  // A collected pickup is not an edit.
  stage->DeleteItemOnPos({1, 0, 10}, true);
  EXPECT_FALSE(history->HasOpenChanges());

  eng::Json before = Level();
  stage->AddItem("block_a", eng::Json::parse("[0, 70]"));
  // Undo takes the open change as its own step first.
  ASSERT_TRUE(history->Undo());
  EXPECT_EQ(Level(), before);
  EXPECT_EQ(history->redoCount(), 1u);
  EXPECT_EQ(history->undoCount(), 1u);

  stage->AddItem("block_a", eng::Json::parse("[0, 80]"));
  history->Commit();
  EXPECT_EQ(history->redoCount(), 0u);
  EXPECT_FALSE(history->Redo());
}

TEST_F(History, StateIdNamesTheLevel) {
  uint64_t saved = history->StateId();
  stage->AddItem("coin_a", eng::Json::parse("[0, 50]"));
  history->Commit();
  uint64_t one = history->StateId();
  EXPECT_NE(one, saved);
  history->Undo();
  EXPECT_EQ(history->StateId(), saved);
  history->Redo();
  EXPECT_EQ(history->StateId(), one);
}

TEST_F(History, PlacedAndPutBackItemsAreListedLiveOnce) {
  auto listed = [&](const ItemHandlerPtr& item) {
    return std::count(stage->instancedItemList().begin(), stage->instancedItemList().end(), item);
  };
  ASSERT_TRUE(stage->AddItem("coin_a", eng::Json::parse("[3, 15]")));
  const ItemHandlerPtr placed = stage->section(0).ItemList.back();
  EXPECT_EQ(listed(placed), 1);  // moves in the editor without the view moving

  const ItemHandlerPtr middle = stage->section(0).ItemList[1];
  stage->DeleteItemOnPos({0, 0, 10}, false);
  history->Commit();
  history->Undo();
  EXPECT_EQ(listed(middle), 1);
  EXPECT_TRUE(middle->go);
}

}  // namespace
