#pragma once
// Where real time comes from: the steady clock, or a fixed step per frame for headless
// runs and tests, so that a run is the same frame for frame.
#include <chrono>

namespace eng {

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds since the clock started; read once per frame.
  virtual double Now() = 0;
  // Called at the start of each frame.
  virtual void Tick() {}
  virtual bool IsFixed() const { return false; }
};

class RealClock : public Clock {
public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

private:
  std::chrono::steady_clock::time_point start_;
};

class FixedStepClock : public Clock {
public:
  explicit FixedStepClock(double step) : step_(step) {}
  double Now() override { return double(ticks_) * step_ + offset_; }
  void Tick() override { ++ticks_; }
  bool IsFixed() const override { return true; }
  double step() const { return step_; }
  void SetStep(double step) {
    offset_ = Now();
    ticks_ = 0;
    step_ = step;
  }
  // Tests may move time on by hand, as a long hitch would.
  void Skip(double seconds) { offset_ += seconds; }

private:
  double step_;
  long long ticks_ = 0;
  double offset_ = 0;
};

}  // namespace eng
