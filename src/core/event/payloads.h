#pragma once
// What the bus channels carry. EmtyData and BossRecieveDamage are shared by every handler
// of a fire (EmtyData is always fired as no instance at all); the rest are copied.
#include <memory>

#include "engine/render/color.h"
#include "src/core/game_button.h"

class StageGroupInfo;
class IMapItem;
class IBoss;

struct EmtyData {};
using EmtyDataPtr = std::shared_ptr<EmtyData>;

struct ButtonPress {
  bool isPressed = false;
  GAME_BUTTON btn = GAME_BUTTON::MAIN;
};

struct BuyBullet {
  bool isStarted = false;
  bool isCanceled = false;
  int32_t value = 0;
};

// The group lives in the round's group manager; valid for the handler call.
struct CollectGroup {
  StageGroupInfo* grp = nullptr;
};

struct PauseEvent {
  bool isPause = false;
};

struct PlayerShot {
  bool isMissShot = false;
  bool isFirstMissShot = false;
  friend bool operator==(const PlayerShot&, const PlayerShot&) = default;
};

// The item lives on its scene object; valid for the handler call.
struct PlayerInteractItem {
  IMapItem* item = nullptr;
};

class BossRecieveDamage {
public:
  IBoss* boss = nullptr;
  eng::Color32 BallColor;
};
using BossRecieveDamagePtr = std::shared_ptr<BossRecieveDamage>;
