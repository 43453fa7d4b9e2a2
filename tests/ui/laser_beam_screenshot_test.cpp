// The laser beam as a player sees it at the start of a stage that opens with two lasers:
// a glowing red line from post to post at the beam's height, and the road plain just in
// front of and behind it. With MONOWHEEL_SHOT_DIR set, the picture is kept there.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "picture_fixture.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/game_context.h"
#include "src/gameplay/i_player_model.h"
#include "src/stage/item_lazer.h"

namespace {

// The beam's core or its glow over the grey road, not the road, a wall or the sky.
bool BeamRed(int r, int g, int b) { return r > 120 && r > g + 60 && r > b + 50; }

class LaserPictures : public PictureTest {
protected:
  void Open(const std::string& stage) {
    ConfDB::Reset();
    ConfDB::stat = UserStatInfo{};
    ConfDB::SaveStat(false);
    ConfDB::LoadConfigsAndSave();
    G::isTutorEnable = false;
    G::isEditMode = false;
    G::stageFileName = stage;
    engine->Boot("a_game");
    Frames(10);
    ASSERT_TRUE(GameContext::Instance);
  }
  // A small screen box around a world point.
  eng::ui::Rect Around(glm::vec3 world, float half) {
    eng::Camera* cam = eng::Camera::Main(engine->scene());
    EXPECT_TRUE(cam);
    if (!cam) return {};
    glm::vec3 s = cam->WorldToScreenPoint(world, engine->screen());
    return {{s.x - half, s.y - half}, {s.x + half, s.y + half}};
  }
};

TEST_F(LaserPictures, TheBeamRunsFromPostToPostAtItsHeight) {
  Open("107.json");  // lasers across the road at z 22 and 29
  std::vector<ItemLazer*> lasers;
  for (ItemLazer* l : engine->scene().FindAll<ItemLazer>())
    if (l->pos().z < 35) lasers.push_back(l);
  ASSERT_EQ(lasers.size(), 2u);
  // Near enough that the beam is a few pixels thick, before the robot reaches the first.
  IPlayerModel* bot = GameContext::Instance->PlayerModel.Get();
  ASSERT_TRUE(bot);
  ASSERT_TRUE(FramesUntil([&] { return bot->position().z > 10; }, 600));
  Picture pic = Take("laser_beam_stage_107");
  for (ItemLazer* l : lasers) {
    const glm::vec3 up(0, 0.7f, 0);
    for (float t : {0.25f, 0.5f, 0.75f}) {
      glm::vec3 on = glm::mix(l->APos(), l->BPos(), t) + up;
      eng::ui::Rect box = Around(on, 2);
      EXPECT_GT(pic.Share(box, BeamRed), 0.3f) << "on the beam at z " << on.z << ", " << t;
      // Just above and below it the road shows, so the probe sees the beam, not the scene.
      for (float dy : {-9.0f, 9.0f}) {
        eng::ui::Rect beside{box.min + glm::vec2(0, dy), box.max + glm::vec2(0, dy)};
        EXPECT_LT(pic.Share(beside, BeamRed), 0.05f)
            << "beside the beam at z " << on.z << ", " << t;
      }
    }
  }
}

}  // namespace
