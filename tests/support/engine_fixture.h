#pragma once
// A headless engine on a fixed 60 fps clock, with the log captured.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/log/log.h"

class EngineTest : public ::testing::Test {
protected:
  EngineTest();
  ~EngineTest() override;

  eng::Engine& engine() { return *engine_; }
  eng::Scene& scene() { return engine_->scene(); }
  eng::FixedStepClock& clock() { return *clock_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // Boots an empty scene so objects can be made.
  void BootEmpty(const std::string& name = "test");

  eng::log::ScopedCapture log;

private:
  eng::FixedStepClock* clock_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
};
