// The stage grid in a scene of its own (and once opened from the real menu): a plate per
// stage of the first bundle with its number, stars, best coins and runs; stages never won
// greyed and deaf; a pick makes the stage current and starts its round; back and Escape
// open the settings; the grid scrolls by a drag and a fling and is clipped to its frame.
// Everything is tapped and dragged through the UI event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/object/scene.h"
#include "engine/platform/folders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "src/gameplay/game_context.h"
#include "src/scenes/menu_window_templates.h"
#include "src/scenes/select_stage_templates.h"
#include "src/stage/stage_manager.h"
#include "src/ui/ui_manager.h"
#include "src/ui/wdg_stage_plate.h"
#include "src/ui/win_factory.h"
#include "src/ui/win_props_menu.h"
#include "src/ui/win_select_stage.h"
#include "src/ui/win_start_scene.h"
#include "support/round_fixture.h"
#include "ui_tap.h"

namespace {

struct StageCase {
  int32_t num;
  int64_t mapId;
  int32_t isComplete, maxStar, maxCoin, runs;
  int starsShown;
  bool pickable;
};

// The first bundle's stages in its order, with their saved results.
const StageCase Stages[] = {
    {7, 205, 1, 5, 42, 9, 3, true},  // more than three stars show three
    {1, 101, 0, 2, 3, 4, 2, false},  // never won: greyed, not pickable
    {2, 102, 2, -1, 0, 1, 0, true},  // a negative star count shows none
    {3, 103, 1, 0, 17, 2, 0, true},
};

}  // namespace

class SelectStageTest : public RoundTest {
protected:
  SelectStageTest() {
    // The shipped files in the test's data folder, as a first run copies them.
    const char* pkg = std::getenv("MONOWHEEL_PACKAGE_DIR");
    packageDir = pkg ? pkg : MONOWHEEL_BUILD_DIR "/bin/package";
    for (auto& e : std::filesystem::directory_iterator(packageDir))
      if (e.is_regular_file())
        std::filesystem::copy_file(e.path(), folders.data.path() + e.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    eng::Folders::SetPackageDir(packageDir + "/");
    ConfDB::Reset();
    ConfDB::LoadConfigsAndSave();
    G::isEditMode = false;
    StageManager::stageNUM = 0;
    StageManager::stageID = 0;
    SelectStageTemplates::Register();
    MenuWindowTemplates::Register();
    eng::ui::Install(engine());  // the draw list too
  }

  // Bundle 0 holds the cases above, bundle 1 one more stage that must not show.
  void UseCases() {
    BundleInfo first, second;
    ConfDB::stat.map_result.clear();
    for (const StageCase& c : Stages) {
      first.maps.push_back({c.num, c.mapId});
      UserStatInfo::SMapRes r;
      r.id = c.mapId;
      r.is_complete = c.isComplete;
      r.max_star = c.maxStar;
      r.max_coin = c.maxCoin;
      r.run_count = c.runs;
      ConfDB::stat.map_result.push_back(r);
    }
    second.maps.push_back({8, 999});
    UserStatInfo::SMapRes other;
    other.id = 999;
    other.is_complete = 1;
    ConfDB::stat.map_result.push_back(other);
    ConfDB::mapBundles = {first, second};
  }
  // Bundle 0 of n won stages, numbered from 1.
  void UseManyStages(int n) {
    BundleInfo b;
    ConfDB::stat.map_result.clear();
    for (int i = 1; i <= n; ++i) {
      b.maps.push_back({i, 300 + i});
      UserStatInfo::SMapRes r;
      r.id = 300 + i;
      r.is_complete = 1;
      ConfDB::stat.map_result.push_back(r);
    }
    ConfDB::mapBundles = {b};
  }

  // A scene with a canvas and a factory listing the grid and the settings; the grid open.
  void OpenGrid() {
    BootEmpty("grid");
    eng::SceneObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<eng::ui::Canvas>();
    canvas.AddComponent<eng::ui::RectTransform>().Stretch();
    auto& factory = scene().CreateObject("Windows").AddComponent<WinFactory>();
    factory.windows = {{WINDOW::STAGE_SELECT_GRID, SelectStageTemplates::Window},
                       {WINDOW::PROPS_MENU, MenuWindowTemplates::PropsMenu}};
    UIManager::OpenWin(WINDOW::STAGE_SELECT_GRID);
    Frames(60);  // the panel has popped in
  }

  template <class W>
  W* Current() {
    WinFactory* f = scene().FindFirst<WinFactory>();
    auto* c = f ? dynamic_cast<eng::Component*>(f->currWin()) : nullptr;
    return c ? c->sceneObject().GetComponent<W>() : nullptr;
  }
  std::vector<Wdg_StagePlate*> Plates() {
    std::vector<Wdg_StagePlate*> out;
    auto* win = Current<Win_SelectStage>();
    if (!win || !win->gridPlateContainer) return out;
    for (eng::Transform* t : win->gridPlateContainer->transform().children())
      if (!t->sceneObject().destroyPending())
        out.push_back(t->sceneObject().GetComponent<Wdg_StagePlate>());
    return out;
  }
  eng::ui::Rect ScreenRect(const eng::SceneObject& o) {
    return o.GetComponent<eng::ui::RectTransform>()->WorldRect();
  }
  eng::ui::ScrollView& Scroll() {
    return *Current<Win_SelectStage>()
                ->gridPlateContainer->transform()
                .parent()
                ->sceneObject()
                .GetComponent<eng::ui::ScrollView>();
  }
  void Drag(glm::vec2 from, glm::vec2 step, int frames) {
    constexpr int64_t id = uitest::TapFinger;
    engine().InjectInput([=](eng::Input& in) { in.FingerDown(id, from); });
    Frames(1);
    glm::vec2 p = from;
    for (int i = 0; i < frames; ++i) {
      p += step;
      engine().InjectInput([=](eng::Input& in) { in.FingerMove(id, p); });
      Frames(1);
    }
    engine().InjectInput([=](eng::Input& in) { in.FingerUp(id, p); });
    Frames(1);
  }
};

TEST_F(SelectStageTest, APlatePerStageOfTheFirstBundleWithItsResults) {
  UseCases();
  OpenGrid();
  std::vector<Wdg_StagePlate*> plates = Plates();
  ASSERT_EQ(plates.size(), std::size(Stages));  // the second bundle's stage is not listed
  for (size_t i = 0; i < plates.size(); ++i) {
    const StageCase& c = Stages[i];
    SCOPED_TRACE("map " + std::to_string(c.mapId));
    Wdg_StagePlate& p = *plates[i];
    EXPECT_EQ(p.mapNumber->text, std::to_string(c.num));
    EXPECT_EQ(p.coinText->text, std::to_string(c.maxCoin));
    EXPECT_EQ(p.runCountText->text, std::to_string(c.runs));
    int stars = 0;
    for (auto& s : p.starList) stars += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(stars, c.starsShown);
    EXPECT_EQ(p.sceneObject().GetComponent<eng::ui::Button>()->IsInteractable(), c.pickable);
    EXPECT_EQ(p.mapNumber->color == Wdg_StagePlate::Grey, !c.pickable);
    EXPECT_FALSE(p.selectBorder->activeSelf());
  }
}

TEST_F(SelectStageTest, PickingAWonStagePlaysItAndAGreyedOneDoesNothing) {
  UseCases();
  // Map 205's level file: a shipped level under its id.
  std::filesystem::copy_file(folders.data.path() + "101.json", folders.data.path() + "205.json",
                             std::filesystem::copy_options::overwrite_existing);
  OpenGrid();
  uitest::Tap(engine(), Plates()[1]->sceneObject());  // map 101, never won
  EXPECT_EQ(StageManager::stageNUM, 0);
  EXPECT_EQ(scene().name(), "grid");
  EXPECT_FALSE(Plates()[1]->selectBorder->activeSelf());

  uitest::Tap(engine(), Plates()[0]->sceneObject());
  EXPECT_EQ(StageManager::stageNUM, 7);
  EXPECT_EQ(StageManager::stageID, 205);
  EXPECT_EQ(G::stageFileName, "205.json");
  Frames(2);
  EXPECT_EQ(scene().name(), "a_game");
  ASSERT_NE(GameContext::Instance, nullptr);
  ASSERT_NE(ctx().CurrStage, nullptr);
  EXPECT_EQ(ctx().CurrStage->stageFileName, "205.json");
}

TEST_F(SelectStageTest, BackAndEscapeOpenTheSettings) {
  UseCases();
  OpenGrid();
  uitest::Tap(engine(), Current<Win_SelectStage>()->backButton->sceneObject());
  Frames(2);
  EXPECT_NE(Current<Win_PropsMenu>(), nullptr);

  UIManager::OpenWin(WINDOW::STAGE_SELECT_GRID);
  Frames(2);
  ASSERT_NE(Current<Win_SelectStage>(), nullptr);
  engine().InjectInput([](eng::Input& in) { in.KeyDown("escape"); });
  Frames(1);
  engine().InjectInput([](eng::Input& in) { in.KeyUp("escape"); });
  Frames(2);
  EXPECT_NE(Current<Win_PropsMenu>(), nullptr);  // one press goes back one window
}

TEST_F(SelectStageTest, BackFromTheGridOpenedFromTheMainMenuOpensTheSettings) {
  UseCases();
  engine().scenes().Load("a_start");
  Frames(3);
  auto* menu = Current<Win_StartScene>();
  ASSERT_NE(menu, nullptr);
  uitest::Tap(engine(), menu->levelSelect->sceneObject());
  Frames(2);
  auto* grid = Current<Win_SelectStage>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(Plates().size(), std::size(Stages));
  uitest::Tap(engine(), grid->backButton->sceneObject());
  Frames(2);
  EXPECT_NE(Current<Win_PropsMenu>(), nullptr);
}

TEST_F(SelectStageTest, TheGridScrollsByDragAndFlingWithinItsFrame) {
  UseManyStages(30);
  OpenGrid();
  std::vector<Wdg_StagePlate*> plates = Plates();
  ASSERT_EQ(plates.size(), 30u);
  eng::SceneObject& view = Scroll().sceneObject();
  eng::ui::Rect frame = ScreenRect(view);
  eng::ui::Rect last = ScreenRect(plates.back()->sceneObject());
  ASSERT_LT(last.max.y, frame.min.y);  // ten rows do not fit

  // Clipped: nothing of the plates below the frame is drawn, not even off the screen,
  // and a tap on the part of a plate hanging below the frame picks nothing.
  const auto& list = engine().GetSystem<eng::ui::UiSystem>()->FrameDrawList2D();
  for (const auto& v : list.vertices) ASSERT_GE(v.pos.y, -1e-3f);
  auto across = std::find_if(plates.begin(), plates.end(), [&](Wdg_StagePlate* p) {
    eng::ui::Rect r = ScreenRect(p->sceneObject());
    return r.max.y > frame.min.y + 4 && r.min.y < frame.min.y - 4;
  });
  ASSERT_NE(across, plates.end());
  uitest::TapAt(engine(), {ScreenRect((*across)->sceneObject()).min.x + 8, frame.min.y - 3});
  EXPECT_EQ(StageManager::stageNUM, 0);

  // The mouse wheel over the grid scrolls it a step, and back; elsewhere it does nothing.
  float firstY = ScreenRect(plates[0]->sceneObject()).center().y;
  auto wheel = [&](float notches, glm::vec2 at) {
    engine().InjectInput([=](eng::Input& in) { in.Wheel({0, notches}, at); });
    Frames(1);
    return ScreenRect(plates[0]->sceneObject()).center().y - firstY;
  };
  float step = Scroll().wheelStep * scene().FindFirst<eng::ui::Canvas>()->ScaleFactor();
  EXPECT_NEAR(wheel(-1, frame.center()), step, 0.5f);
  EXPECT_NEAR(wheel(-1, {frame.center().x, frame.min.y - 60}), step, 0.5f);
  EXPECT_NEAR(wheel(1, frame.center()), 0, 0.5f);

  // A drag that starts on a plate scrolls the grid up and picks nothing; the fling carries
  // it on after the finger lifts, then it comes to rest.
  glm::vec2 start = ScreenRect(plates[4]->sceneObject()).center();
  float before = ScreenRect(plates[0]->sceneObject()).center().y;
  Drag(start, {0, 20}, 8);
  float released = ScreenRect(plates[0]->sceneObject()).center().y;
  EXPECT_GT(released - before, 140);
  EXPECT_EQ(StageManager::stageNUM, 0);
  Frames(5);
  EXPECT_GT(ScreenRect(plates[0]->sceneObject()).center().y, released + 1);
  Frames(600);
  EXPECT_EQ(Scroll().velocity(), glm::vec2(0));

  // Flung hard to the end, the last row stops at the frame's foot and is pickable there.
  for (int i = 0; i < 6; ++i) Drag(frame.center() - glm::vec2(0, 150), {0, 40}, 8);
  Frames(600);
  last = ScreenRect(plates.back()->sceneObject());
  EXPECT_GT(last.min.y, frame.min.y);
  EXPECT_LT(last.min.y, frame.min.y + 60);  // the grid's padding below the last row
  uitest::Tap(engine(), plates.back()->sceneObject());
  EXPECT_EQ(StageManager::stageNUM, 30);
  EXPECT_EQ(StageManager::stageID, 330);
}
