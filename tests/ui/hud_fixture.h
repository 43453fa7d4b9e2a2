#pragma once
// A real round of a shipped stage with its HUD, for the HUD's tests: the HUD's pieces by
// name and a stage written by the test (the round fixture gives balls and reaches the fight).
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/object/scene.h"
#include "engine/ui/rect_transform.h"
#include "src/boss/battle_manager.h"
#include "src/boss/boss_ring_model.h"
#include "src/boss/ring_rotator.h"
#include "src/core/g.h"
#include "src/gameplay/balls_manager.h"
#include "src/gameplay/i_player_model.h"
#include "src/gameplay/trip_manager.h"
#include "src/stage/stage_group_info.h"
#include "src/ui/game_hud.h"
#include "support/round_fixture.h"
#include "support/shipped_package.h"
#include "support/temp_dir.h"

class HudTest : public RoundTest {
protected:
  ~HudTest() override { G::isTutorEnable = false; }

  void Seconds(float s) { Frames(int(std::lround(s * 60))); }
  GameHUD& Hud() { return *scene().FindFirst<GameHUD>(); }
  // An object of the HUD by name, shown or not; a missing one fails the test.
  eng::SceneObject& Part(const std::string& name) {
    eng::SceneObject* o = scene().Find(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  template <class T>
  T& Widget(const std::string& name) {
    return *Part(name).GetComponent<T>();
  }
  eng::ui::RectTransform& Rect(const std::string& name) {
    return *Part(name).GetComponent<eng::ui::RectTransform>();
  }

  // A shipped level file changed by the test, as `name` in the data folder (before Open).
  template <class F>
  void WriteStage(const std::string& from, const std::string& name, F change) {
    eng::Json level = eng::ParseJson(testsupport::ReadShipped(from));
    change(level);
    folders.data.Write(name, level.dump());
  }
};
