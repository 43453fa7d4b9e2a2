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

  // The stage's items of a category, sections in order.
  std::vector<glm::vec3> ItemsOfType(const std::string& type);

  testsupport::ScopedFolders folders;
  std::string packageDir;
  int gameOverFalse = 0, gameOverTrue = 0, finished = 0, stopped = 0, impacts = 0;

private:
  eng::SceneObject* listener_ = nullptr;
  bool down_ = false;
  float fingerX_ = 0;
};
