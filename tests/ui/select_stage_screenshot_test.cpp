// The stage grid as a player sees it, drawn by the GL renderer under SDL's offscreen driver:
// opened from the main menu with some stages won, then dragged part way down so rows are cut
// by the grid's frame. No golden image: the probes ask for colours. With MONOWHEEL_SHOT_DIR
// set, the pictures are kept there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/ui/rect_transform.h"
#include "picture_fixture.h"
#include "src/config/conf_db.h"
#include "src/core/scene_loader.h"
#include "src/scenes/scenes.h"
#include "src/ui/wdg_stage_plate.h"
#include "src/ui/win_select_stage.h"
#include "src/ui/win_start_scene.h"
#include "support/game_state.h"
#include "ui_tap.h"

namespace {

bool Gold(int r, int g, int b) { return r > 200 && g > 140 && b < 110; }

using GridPictures = PictureTest;

}  // namespace

TEST_F(GridPictures, TheGridFromTheMenuAndScrolledWithinItsFrame) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  engine->Boot(SceneNames::Loader);
  Frames(90);
  auto* menu = engine->scene().FindFirst<Win_StartScene>();
  ASSERT_NE(menu, nullptr);
  // The first stages won with 3, 2, 1, 3, 2 and 0 stars.
  const int stars[] = {3, 2, 1, 3, 2, 0};
  for (int i = 0; i < 6 && i < int(ConfDB::stat.map_result.size()); ++i) {
    auto& r = ConfDB::stat.map_result[size_t(i)];
    r.is_complete = 1;
    r.max_star = stars[i];
    r.max_coin = 20 + 7 * i;
    r.run_count = 1 + i;
  }
  uitest::Tap(*engine, menu->levelSelect->sceneObject());
  Frames(60);
  auto* grid = engine->scene().FindFirst<Win_SelectStage>();
  ASSERT_NE(grid, nullptr);
  eng::SceneObject& view = grid->gridPlateContainer->transform().parent()->sceneObject();
  Picture top = Take("stage_grid");
  ASSERT_FALSE(top.px.empty());
  auto plate = [&](size_t i) {
    return grid->gridPlateContainer->transform()
        .children()
        .at(i)
        ->sceneObject()
        .GetComponent<Wdg_StagePlate>();
  };
  // The first plate's three stars are gold; the sixth's none.
  EXPECT_GT(top.Share(Box(*plate(0)->starList[1]), Gold), 0.2f);
  EXPECT_LT(top.Share(Box(*plate(5)->starList[1]), Gold), 0.05f);

  // Dragged up until the first plate's middle star sits on the frame's top edge.
  eng::ui::Rect frame = Box(view);
  glm::vec2 p = frame.center();
  engine->InjectInput([=](eng::Input& in) { in.FingerDown(uitest::TapFinger, p); });
  Frames(1);
  for (int i = 0; i < 200 && Box(*plate(0)->starList[1]).center().y < frame.max.y; ++i) {
    p.y += 3;
    engine->InjectInput([=](eng::Input& in) { in.FingerMove(uitest::TapFinger, p); });
    Frames(1);
  }
  Frames(30);  // held still: no fling
  Picture cut = Take("stage_grid_scrolled");
  eng::ui::Rect star = Box(*plate(0)->starList[1]);
  ASSERT_GT(star.max.y, frame.max.y + 4);  // the star reaches above the frame
  ASSERT_LT(star.min.y, frame.max.y - 4);  // and below its edge
  eng::ui::Rect above{{star.min.x, frame.max.y + 2}, star.max};
  eng::ui::Rect below{star.min, {star.max.x, frame.max.y - 2}};
  EXPECT_LT(cut.Share(above, Gold), 0.02f) << "clipped above the frame";
  EXPECT_GT(cut.Share(below, Gold), 0.2f) << "drawn inside";
  engine->InjectInput([=](eng::Input& in) { in.FingerUp(uitest::TapFinger, p); });
  Frames(1);
}
