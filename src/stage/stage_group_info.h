#pragma once
// One colour group of coins: coins closer than 1.5 to a member join it, and collecting its
// last coin completes it.
#include <cstdint>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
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

  // Whether a coin at `a` may join a member at `b`: closer than JoinDistance.
  static bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b) < JoinDistance;
  }
  // Takes the coin (the group manager has found a member near it, or the group is new).
  void Append(const ItemHandlerPtr& coin);
  void DropHandlers() { OnFullCollected = nullptr; }
  // One coin of the group collected.
  void CountDown();
};
