// The stage: sections, the level file both ways, the live windows, placing and removing.
#include "src/stage/stage.h"

#include <gtest/gtest.h>

#include "src/stage/stage_manager.h"
#include "stage/stage_fixture.h"
#include "support/temp_dir.h"

namespace {

// The items fall into sections 0, 2 and 3 (z 10, 40 and 60). The stageFileName inside differs from
// the name handed to the parser, so a test can tell which of the two wins.
const char* kSmallLevel = R"({
   "ver": 2, "sid": 101, "coinPreReward": 0, "bulletPreReward": 0,
   "bossInfo": { "hp": 1, "regenPeriod": 2, "regenPcnt": 0.08, "regenAddon": 0, "brona": [] },
   "colorInfo": { "floor": { "x": 1, "y": 1, "z": 1 }, "border": { "x": 0, "y": 0, "z": 0 }, "sky": { "x": 0, "y": 0, "z": 1 } },
   "msgList": [], "stageFileName": "other.json", "cursorPos": { "x": 0, "y": 0, "z": 62 },
   "objects": {
      "coin_a": [ [-1, 10], [0, 10], [1, 10] ],
      "laser_a": [ [-3, 40, 6, 0] ],
      "ball_a": [ [2, 60, 0, 6, 2] ]
   }
})";

// Goes straight to the parser with no file on disk; name stands in for the file name and appears
// in warnings and in the export.
std::shared_ptr<Stage> Parse(const std::string& text, const std::string& name = "t.json") {
  return StageManager::__parser(eng::Json::parse(text), name);
}

using StageFile = StageTest;

// A section is 20 units long and there are 1024, so valid z runs from 0 up to but not including
// 20480. The -0.01 case matters because plain truncation of -0.01 / 20 would give section 0
// instead of -1.
TEST(StageSections, IndexAtTheBorders) {
  const std::pair<float, int> cases[] = {{0.0f, 0},    {19.99f, 0},      {20.0f, 1},
                                         {39.99f, 1},  {20479.9f, 1023}, {20480.0f, -1},
                                         {-0.01f, -1}, {1e9f, -1}};
  for (auto [z, index] : cases) EXPECT_EQ(Stage::SectionIndex(z), index) << z;
}

TEST_F(StageFile, ASmallLevelReadsIntoItsSections) {
  auto stage = Parse(kSmallLevel, "101.json");
  EXPECT_EQ(stage->ver, 2);
  EXPECT_EQ(stage->sid, 101);
  // The name passed to the parser replaces the "other.json" written in the text.
  EXPECT_EQ(stage->stageFileName, "101.json");
  EXPECT_EQ(stage->cursorPos, glm::vec3(0, 0, 62));
  ASSERT_TRUE(stage->bossInfo);
  EXPECT_FLOAT_EQ(stage->bossInfo->regenPcnt, 0.08f);
  EXPECT_EQ(stage->section(0).ItemList.size(), 3u);
  EXPECT_EQ(stage->section(2).ItemList.size(), 1u);
  EXPECT_EQ(stage->section(3).ItemList.size(), 1u);
  EXPECT_EQ(stage->maxItemZ(), 60);
  // The finish lies 20 past the furthest item: 60 + 20. An empty stage therefore finishes at 20.
  EXPECT_FLOAT_EQ(stage->finishDist(), 80.0f);
  EXPECT_EQ(stage->CountItemByType("COIN"), 3);
  EXPECT_EQ(stage->CountItemByType("BLOCK"), 2);
  // Type names are matched with their case.
  EXPECT_EQ(stage->CountItemByType("coin"), 0);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
}

TEST_F(StageFile, EmptyMissingAndBrokenFilesGiveAnEmptyStage) {
  testsupport::ScopedFolders folders;
  // The text is cut off before its closing brackets, so it does not parse; array.json below parses
  // but is not an object.
  folders.data.Write("broken.json", "{\"objects\": {\"coin_a\": [[1, 2]");
  folders.data.Write("array.json", "[1, 2, 3]");
  FakeFactory factory(scene());
  for (const char* name : {"missing.json", "broken.json", "array.json"}) {
    log->Clear();
    auto stage = StageManager::Create(name, &factory);
    EXPECT_EQ(stage->stageFileName, name);
    // An empty road is all that is left: said once, naming the file.
    EXPECT_EQ(log->Count(eng::log::Level::Warning, name), 1) << name;
    EXPECT_EQ(stage->CountItemByType("COIN"), 0) << name;
    EXPECT_FLOAT_EQ(stage->finishDist(), 20.0f);
    EXPECT_EQ(stage->cursorPos, glm::vec3(0.0f));
    EXPECT_FALSE(stage->bossInfo);
    EXPECT_FALSE(stage->colorInfo);
    EXPECT_EQ(stage->itemFactory(), &factory);
  }
}

TEST_F(StageFile, ItemsOffTheRoadOrUnderConstructionAreDroppedSilently) {
  Stage stage;
  EXPECT_TRUE(stage.AddItem("coin_a", eng::Json::parse("[0, 19.99]")));
  EXPECT_TRUE(stage.AddItem("coin_a", eng::Json::parse("[0, 20]")));
  EXPECT_FALSE(stage.AddItem("coin_a", eng::Json::parse("[0, 20480]")));
  EXPECT_FALSE(stage.AddItem("coin_a", eng::Json::parse("[0, -1]")));
  EXPECT_FALSE(stage.AddItem("wip", eng::Json::parse("[0, 5]")));
  EXPECT_EQ(stage.section(0).ItemList.size(), 1u);
  EXPECT_EQ(stage.section(1).ItemList.size(), 1u);
  // The rejected item at 20480 must not push the furthest z, and with it the finish, outward.
  EXPECT_EQ(stage.maxItemZ(), 20);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, ""), 0);
}

TEST_F(StageFile, UnknownOrBrokenCatalogueEntriesAreSkippedWithOneWarningEachAndKept) {
  auto stage = Parse(R"({"objects": {
      "nope": [[0, 1], [0, 2]], "coin_a": [[0, 3]], "bad_type": [[0, 4]], "bad_prefab": [[0, 5], [0, 6]]}})",
                     "107.json");
  EXPECT_EQ(stage->CountItemByType("COIN"), 1);
  // The quotes are part of the searched text. 'nope' and 'bad_prefab' have two items each, so a
  // count of 1 shows the warning is given per id, not per item.
  for (const char* id : {"'nope'", "'bad_type'", "'bad_prefab'"}) {
    EXPECT_EQ(log->Count(eng::log::Level::Warning, id), 1) << id;
  }
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "107.json"), 3);
  // Saving from the editor loses none of them.
  eng::Json objects = stage->Export()["objects"];
  EXPECT_EQ(objects["nope"], eng::Json::parse("[[0, 1], [0, 2]]"));
  EXPECT_EQ(objects["bad_prefab"].size(), 2u);
  EXPECT_EQ(objects["coin_a"], eng::Json::parse("[[0, 3]]"));
}

TEST_F(StageFile, ExportGivesTheSameFileBackGroupedInWalkOrderWithExtraElements) {
  auto stage = Parse(R"({"ver": 3, "sid": 7, "coinPreReward": 5, "bulletPreReward": 1,
      "msgList": [{"text": "msg_steer", "distance": 5, "ttl": 2.5}], "cursorPos": {"x": 1, "y": 0, "z": 2},
      "unknownKey": true,
      "objects": {"ball_a": [[2, 60, 0, 6, 2, 99]], "coin_a": [[0, 70], [0.5, 10, 7, 8]], "laser_a": [[-3, 40, 6, 0]]}})",
                     "x.json");
  eng::Json out = stage->Export();
  std::vector<std::string> keys;
  for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
  // The order is checked as well as the names. unknownKey is dropped, and bossInfo and colorInfo
  // are missing because the input had none.
  EXPECT_EQ(keys, (std::vector<std::string>{"ver", "sid", "coinPreReward", "bulletPreReward",
                                            "msgList", "stageFileName", "cursorPos", "objects"}));
  EXPECT_EQ(out["stageFileName"], "x.json");
  EXPECT_EQ(out["msgList"][0]["ttl"], 2.5);
  // Section order: the coin at z 10, the laser at 40, the ball at 60, the coin at 70.
  EXPECT_EQ(
      out["objects"].dump(),
      R"({"coin_a":[[0.5,10,7,8],[0,70]],"laser_a":[[-3,40,6,0]],"ball_a":[[2,60,0,6,2,99]]})");
  // Read back, the export is a fixed point.
  EXPECT_EQ(StageManager::__parser(out, "x.json")->Export(), out);
}

TEST_F(StageFile, AbsentHeaderRecordsStayAbsentThroughARoundTrip) {
  // A missing record has to stay null rather than become a default one, or saving would write a
  // boss the level never had.
  auto stage = Parse(R"({"objects": {}})");
  eng::Json out = stage->Export();
  EXPECT_FALSE(out.contains("bossInfo"));
  auto again = StageManager::__parser(out, "t.json");
  EXPECT_FALSE(again->bossInfo);
  EXPECT_FALSE(again->colorInfo);
}

class StageLive : public StageTest {
protected:
  // The base constructor has already run BootEmpty by the time the factory takes its reference to
  // the scene.
  StageLive() : factory(scene()) {}
  // One coin in each of the first 700 sections, at z = 20 i + 5.
  std::shared_ptr<Stage> RoadOfCoins(int sections = 700) {
    auto stage = std::make_shared<Stage>();
    // Items go in before the factory is set, so they are bare records until a SetViewPoint call
    // loads their section.
    for (int i = 0; i < sections; ++i) stage->AddItem("coin_a", eng::Json::array({0, 20 * i + 5}));
    stage->SetItemFactory(&factory);
    return stage;
  }
  std::vector<int> LiveSections(const Stage& stage, int upTo = 1024) {
    std::vector<int> live;
    for (int i = 0; i < upTo; ++i)
      if (stage.section(i).IsLoaded()) live.push_back(i);
    return live;
  }
  FakeFactory factory;
};

TEST_F(StageLive, RoundWindowIsOneSectionBehindAndThreeAhead) {
  G::isRoundStarted = true;
  auto stage = RoadOfCoins();
  // z 45 lies in section 2, so the window runs from 2 - 1 to 2 + 3.
  stage->SetViewPoint({0, 0, 45});
  EXPECT_EQ(LiveSections(*stage), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(stage->instancedItemList().size(), 5u);
  EXPECT_EQ(factory.created, 5);
  for (const auto& h : stage->instancedItemList()) EXPECT_TRUE(h->go);
}

TEST_F(StageLive, EditorWindowSpansSixHundredSections) {
  auto stage = RoadOfCoins();
  // With no round running the window reaches from n - 199 to n + 399. Here n = 2, so the lower end
  // is cut off at 0 and the upper end is 401.
  stage->SetViewPoint({0, 0, 45});
  std::vector<int> live = LiveSections(*stage);
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(live.front(), 0);
  EXPECT_EQ(live.back(), 401);
  stage->SetViewPoint({0, 0, 4045});  // n = 202
  live = LiveSections(*stage);
  EXPECT_EQ(live.front(), 3);
  EXPECT_EQ(live.back(), 601);
  // Sections 3 to 601 inclusive make 599.
  EXPECT_EQ(live.size(), 599u);
  // Sections that left the window gave their objects back.
  EXPECT_FALSE(stage->section(0).ItemList[0]->go);
}

TEST_F(StageLive, WindowMovesOnlyAfterTwentyUnitsFromTheLastReevaluation) {
  G::isRoundStarted = true;
  auto stage = RoadOfCoins();
  stage->SetViewPoint({0, 0, 45});
  stage->SetViewPoint({0.5f, 0, 64.9f});  // 19.9 on: cursor follows, window stays
  EXPECT_EQ(stage->cursorPos, glm::vec3(0.5f, 0, 64.9f));
  EXPECT_EQ(LiveSections(*stage).back(), 5);
  // The distance counts from z 45, where the window was last worked out, not from the previous
  // call at 64.9, which is only 0.1 away.
  stage->SetViewPoint({0, 0, 65});  // 20 on: n = 3
  EXPECT_EQ(LiveSections(*stage), (std::vector<int>{2, 3, 4, 5, 6}));
  // Going back re-evaluates as well; re-entered sections get new objects.
  int before = factory.created;
  stage->SetViewPoint({0, 0, 20});
  EXPECT_EQ(LiveSections(*stage), (std::vector<int>{0, 1, 2, 3, 4}));
  // Section 1 is now the centre; sections 2 to 4 were live already and keep their objects, so only
  // 0 and 1 need new ones.
  EXPECT_EQ(factory.created, before + 2);
}

TEST_F(StageLive, ItemAddedToALoadedSectionGoesLiveAtOnceAndIsAnnounced) {
  auto stage = RoadOfCoins(1);
  int announced = 0;
  // Subscribed after the road is built, so its coin is not counted.
  stage->OnItemAdd += [&](const ItemHandlerPtr&) { ++announced; };
  stage->SetViewPoint({0, 0, 0});
  EXPECT_TRUE(stage->AddItem("jewel_a", eng::Json::parse("[1, 7]")));
  EXPECT_TRUE(stage->section(0).ItemList.back()->go);
  // z 15000 is section 750, far beyond the window's end at 399: the item is stored and announced
  // but gets no object.
  EXPECT_TRUE(stage->AddItem("jewel_a", eng::Json::parse("[1, 15000]")));
  EXPECT_FALSE(stage->section(750).ItemList.back()->go);
  EXPECT_EQ(announced, 2);
}

TEST_F(StageLive, PlaceIsBusyWithinPointTwoOfALiveItem) {
  auto stage = RoadOfCoins(1);  // coin at (0, 5)
  stage->AddItem("coin_a", eng::Json::parse("[0, 505]"));
  // Only live items are compared, so the coin's own place counts as free until its section loads.
  EXPECT_FALSE(stage->IsPlaceBusy({0, 0, 5}));  // not live yet
  stage->SetViewPoint({0, 0, 0});
  // An offset of 0.15 is inside the 0.2 limit and 0.25 is outside. The last case is past the end
  // of the road, which answers busy so that nothing can be placed there.
  const std::pair<glm::vec3, bool> cases[] = {{{0, 0, 5}, true},
                                              {{0.15f, 0, 5}, true},
                                              {{0, 0, 5.25f}, false},
                                              {{0.25f, 0, 5}, false},
                                              {{0, 0, 20480}, true}};
  for (auto [pos, busy] : cases) EXPECT_EQ(stage->IsPlaceBusy(pos), busy) << pos.x << "," << pos.z;
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "IsPlaceBusy>"), 0);
  EXPECT_TRUE(stage->IsPlaceBusy({0, 0, -1}));
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "IsPlaceBusy> -1"), 1);
}

TEST_F(StageLive, DeleteRemovesOnlyLiveItemsWithinPointOne) {
  // The narrow round window keeps section 25, with the coin at 505, unloaded while the view is at
  // the start.
  G::isRoundStarted = true;
  auto stage = RoadOfCoins(2);  // coins at z 5 and 25
  stage->AddItem("coin_a", eng::Json::parse("[0, 505]"));
  int collected = 0;
  // Takes the place of the countdown a coin group would install, to show that collecting an item
  // calls it exactly once.
  stage->section(0).ItemList[0]->OnCollected = [&] { ++collected; };
  stage->SetViewPoint({0, 0, 0});
  // 0.15 away is beyond the 0.1 reach, so the coin stays; the next call at 0.05 takes it.
  stage->DeleteItemOnPos({0.15f, 0, 5}, true);
  EXPECT_EQ(stage->section(0).ItemList.size(), 1u);
  stage->DeleteItemOnPos({0.05f, 0, 5}, true);
  EXPECT_TRUE(stage->section(0).ItemList.empty());
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(factory.removals, (std::vector<bool>{true}));
  // The list of the window still names it, without a live object.
  EXPECT_FALSE(stage->instancedItemList()[0]->go);
  // Far away, nothing is live and nothing is removed; the finish does not move back.
  stage->DeleteItemOnPos({0, 0, 505}, false);
  EXPECT_EQ(stage->section(25).ItemList.size(), 1u);
  // Brings section 25 into the window, after which the same delete call succeeds.
  stage->SetViewPoint({0, 0, 500});
  stage->DeleteItemOnPos({0, 0, 505}, false);
  EXPECT_TRUE(stage->section(25).ItemList.empty());
  EXPECT_EQ(stage->maxItemZ(), 505);
  // A removed item does not come back when its section loads again.
  stage->SetViewPoint({0, 0, 0});
  // Of the coins at z 5, 25 and 505 only the one at 25 is left.
  EXPECT_EQ(stage->CountItemByType("COIN"), 1);
}

TEST_F(StageLive, FactoryWithoutATemplateSkipsTheItemWithOneWarning) {
  // The catalogue entry itself is valid, so parsing accepts block_a and the failure appears only
  // when a section asks for the object.
  factory.missing = {"block_a"};
  auto stage = Parse(R"({"objects": {"block_a": [[0, 1], [1, 2], [0, 30]], "coin_a": [[0, 3]]}})",
                     "104.json");
  stage->SetItemFactory(&factory);
  // The editor window covers the block at z 30 in section 1 too, so the factory refuses three
  // times across two sections, yet one warning is expected.
  stage->SetViewPoint({0, 0, 0});
  EXPECT_EQ(factory.created, 1);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "'block_a' in 104.json"), 1);
  // The records stay, so saving keeps them.
  EXPECT_EQ(stage->Export()["objects"]["block_a"].size(), 3u);
}

TEST_F(StageLive, SectionCopyPasteAndClear) {
  auto stage = std::make_shared<Stage>();
  stage->SetItemFactory(&factory);
  stage->AddItem("coin_a", eng::Json::parse("[0, 41]"));
  stage->AddItem("laser_a", eng::Json::parse("[-3, 55.5, 6, 0, 42]"));
  // It shares z 101 with the coin pasted later but lies 1 away in x, more than the 0.2 that makes
  // a place busy, so both fit.
  stage->AddItem("coin_a", eng::Json::parse("[1, 101]"));  // already at offset 1 of section 5
  stage->SetViewPoint({0, 0, 0});
  stage->CopySection({0, 0, 50});
  ASSERT_TRUE(Stage::clipboardSection);
  // Any z inside a section names the whole section. Items keep their offset from its start: copied
  // from section 2 (from 40) to section 5 (from 100), 41 becomes 101 and 55.5 becomes 115.5.
  stage->PasteSection({0, 0, 109});
  eng::Json objects = stage->Export()["objects"];
  EXPECT_EQ(objects["coin_a"], eng::Json::parse("[[0, 41], [1, 101], [0, 101]]"));
  EXPECT_EQ(objects["laser_a"], eng::Json::parse("[[-3, 55.5, 6, 0, 42], [-3, 115.5, 6, 0, 42]]"));
  // Pasting twice adds nothing: every place is taken.
  stage->PasteSection({0, 0, 100});
  // One coin that was there before plus the pasted coin and laser.
  EXPECT_EQ(stage->section(5).ItemList.size(), 3u);
  // The copy does not follow later changes of the source.
  stage->ClearSection({0, 0, 40});
  EXPECT_TRUE(stage->section(2).ItemList.empty());
  // Clearing removes the two live items as not collected, hence false for both.
  EXPECT_EQ(factory.removals, (std::vector<bool>{false, false}));
  // The clipboard still holds both items although their source is now empty; they land at z 1 and
  // 15.5 and go live at once, as section 0 is loaded.
  stage->PasteSection({0, 0, 0});
  EXPECT_EQ(stage->section(0).ItemList.size(), 2u);
  EXPECT_TRUE(stage->section(0).ItemList[0]->go);
  // The clipboard is static, so without this the copied section would carry over into later tests.
  Stage::clipboardSection.reset();
}

}  // namespace
