#pragma once
// One plate of the stage grid as its view sees it: what it shows and what a tap on it does.
#include <functional>

class IStagePlate {
public:
  virtual ~IStagePlate() = default;
  virtual void SetNumber(int num) = 0;
  virtual void SetEnable(bool isEnable) = 0;
  virtual void SetStarScore(int count) = 0;
  virtual void SetCoinScore(int count) = 0;
  virtual void SetRunCount(int count) = 0;
  // The plate's only click handler: replaces any set before.
  virtual void SetListener(std::function<void()> onClick) = 0;
  virtual void SelectIt() = 0;
  virtual void UnselectIt() = 0;
};
