// The round's victory bookkeeping: winning the tutorial stage marks the tutorial complete,
// saves, and tells the social SDK once.
#include "src/gameplay/game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/config/conf_db.h"
#include "src/core/event/game_event_system.h"
#include "src/core/g.h"
#include "src/online/sdk/sdk_event_log.h"
#include "src/stage/stage_manager.h"
#include "support/engine_fixture.h"
#include "support/game_state.h"
#include "support/temp_dir.h"

namespace {

class GameVictoryTest : public EngineTest {
protected:
  // The member initialisers below run before this body, so tutor_ and stage_ hold the values from
  // before the reset.
  GameVictoryTest() {
    testsupport::ResetGameStatics();
    BootEmpty();
  }
  ~GameVictoryTest() override {
    G::isTutorEnable = tutor_;
    StageManager::stageNUM = stage_;
    testsupport::ResetGameStatics();
  }
  // The social SDK's lines in the event log of the data folder.
  static std::vector<eng::Json> SocialEvents(const testsupport::TempDir& data) {
    std::vector<eng::Json> out;
    // No log file means that nothing was sent, which is a valid result here and gives an empty
    // list.
    if (!data.Exists(sdk::EventLogName)) return out;
    std::istringstream in(data.Read(sdk::EventLogName));
    for (std::string line; std::getline(in, line);) {
      eng::Json e = eng::Json::parse(line);
      // The log holds one JSON object per line, and lines with another "sdk" value are skipped.
      if (e["sdk"] == "social") out.push_back(e);
    }
    return out;
  }

private:
  bool tutor_ = G::isTutorEnable;
  int stage_ = StageManager::stageNUM;
};

TEST_F(GameVictoryTest, OnlyTheTutorialStageWonWithTheTutorialOnSendsTheCompletion) {
  struct Case {
    bool tutorial;
    int stage;
    bool sends;
  };
  // The first case meets both conditions; each of the others breaks just one, so neither is enough
  // alone.
  for (const Case& k : {Case{true, 1, true}, Case{false, 1, false}, Case{true, 2, false}}) {
    SCOPED_TRACE(std::to_string(k.tutorial) + " stage " + std::to_string(k.stage));
    testsupport::ScopedFolders folders;
    // The statistics are static: without this, the 1 set by the first case would still be there
    // when the next expects 0.
    ConfDB::stat = {};
    log->Clear();
    G::isTutorEnable = k.tutorial;
    StageManager::stageNUM = k.stage;
    eng::SceneObject& obj = scene().CreateObject("game");
    obj.AddComponent<Game>();
    Frames(1);  // Start subscribes
    BroadCastMessage::Eve().OnBossKilled.FireEvent(nullptr);
    // Removed before the next pass, so that this Game does not answer the next case's OnBossKilled
    // as well.
    scene().DestroyImmediate(obj);

    EXPECT_EQ(ConfDB::stat.tutor_complete, k.sends ? 1 : 0);
    // A win is saved in all three cases, whether or not the completion is sent.
    EXPECT_TRUE(folders.data.Exists("save_file.json"));
    std::vector<eng::Json> sent = SocialEvents(folders.data);
    if (!k.sends) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "fb_mobile_tutorial_completion");
    EXPECT_EQ(sent[0]["value"], 1);
    EXPECT_EQ(sent[0]["props"], eng::Json::parse(R"({"fb_success": true})"));
    // The log was cleared at the top of the pass, so a count of 1 means this win reported once.
    EXPECT_EQ(log->Count(eng::log::Level::Info, "FB> Send TutorComplete. OK"), 1);
  }
}

}  // namespace
