#pragma once
// A headless round of a shipped stage: the real "a_game" scene on a fixed 60 fps clock, with
// the engine systems a round uses, a fresh data folder filled from the package, and a finger
// that the test drags across the touch surface.
#include <memory>
#include <string>
#include <vector>

#include "src/gameplay/game_context.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

class IMapItem;
class StageGroupInfo;
class BossRingModel;

class RoundTest : public EngineTest {
protected:
  RoundTest();
  ~RoundTest() override;

  // Opens the round of a level file; edit marks a round started from the editor.
  void Open(const std::string& stageFile, bool edit = false);
  GameContext& ctx() { return *GameContext::Instance; }

  // Holds the test finger on the surface (the pad takes it on the next frame).
  void Press();
  void Release();
  // One frame in which the finger drags the robot towards x.
  void SteerTowards(float x);
  // Frames until the player passes z (or maxFrames), steering by target(z) every frame.
  template <class F>
  bool DriveTo(float z, F target, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (PlayerZ() >= z) return true;
      SteerTowards(target(PlayerZ()));
    }
    return false;
  }
  float PlayerX();
  float PlayerZ();
  // A finger's tap on the touch surface (two frames).
  void Tap();

  // The fight. The round's boss, once made (0.3 s after the start).
  BossRingModel* Boss();
  // A group of n balls with a group number (its colour is the number mod 4) on the stack.
  StageGroupInfo& GiveBalls(int n, int groupNum = 0);
  // Puts the robot just before the finish line in the middle of the road, then rides on to
  // the stop.
  void ReachTheStop();
  // Takes the boss's armour away, so every throw reaches the body.
  void StripArmour();

  // The stage's items of a category, sections in order.
  std::vector<glm::vec3> ItemsOfType(const std::string& type);

  testsupport::ScopedFolders folders;
  std::vector<std::shared_ptr<StageGroupInfo>> givenGroups;
  std::string packageDir;
  int gameOverFalse = 0, gameOverTrue = 0, finished = 0, stopped = 0, impacts = 0;

private:
  eng::SceneObject* listener_ = nullptr;
  bool down_ = false;
  float fingerX_ = 0;
};
