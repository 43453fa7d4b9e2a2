#pragma once
// One colour group of coins: coins closer than 1.5 to a member join it, and collecting its
// last coin completes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "src/stage/item_handler.h"

class StageGroupInfo : public std::enable_shared_from_this<StageGroupInfo> {
public:
  // A member closer than this (strictly) lets a coin join.
  static constexpr float JoinDistance = 1.5f;

  int32_t MaxCount = 0;
  // Coins still to collect; after completion, the balls the group has left.
  int32_t CurrCount = 0;
  int32_t GroupNum = 0;
  // Raised when the last coin is collected.
  std::function<void(StageGroupInfo&)> OnFullCollected;
  std::vector<ItemHandlerPtr> coinList;

  // The next group number; every new group takes it and raises it by one.
  static inline int32_t acnum = 0;

  StageGroupInfo() : GroupNum(acnum++) {}

  // Takes the coin when the group is empty or a member lies closer than JoinDistance.
  bool TryToAppend(const ItemHandlerPtr& coin);
  void DropHandlers() { OnFullCollected = nullptr; }
  // One coin of the group collected.
  void CountDown();

private:
  void Add(const ItemHandlerPtr& coin);
};
