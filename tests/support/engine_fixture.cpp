/*
 * Builds the engine for each test and can boot a scene that holds nothing.
 */
#include "engine_fixture.h"

EngineTest::EngineTest() {
  auto clock = std::make_unique<eng::FixedStepClock>(1.0 / 60.0);
  // Taken before the move, since the engine owns the clock afterwards.
  clock_ = clock.get();
  engine_ = std::make_unique<eng::Engine>(std::move(clock));
}

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::BootEmpty(const std::string& name) {
  if (!engine_->scenes().Has(name)) engine_->scenes().Register(name, [](eng::Scene&) {});
  engine_->Boot(name);
}
