#pragma once
// The round context: loads the level, groups its coins and holds the round's managers, so
// that every round component reaches them through one static access point.
//
// It is made from the round's parts (RoundParts), so the scene builder can only make it
// once they exist; it loads the level when it is created (Awake), and the other components
// read it from their Start on.
#include <memory>

#include "engine/object/component.h"
#include "engine/render/color.h"
#include "src/core/iface_ref.h"
#include "src/gameplay/cfg_road.h"

class GamePad;
class RoadManager;
class BattleManager;
class BallsManager;
class CoinManager;
class TripManager;
class Stage;
class IPlayerModel;
struct BossInfo;
class BossFactory;
class IItemFactory;
class ItemFactory;
class StageGroupManager;

class GameContextBase : public eng::Component {};

// The parts of the round scene the context exposes.
struct RoundParts {
  ::GamePad& gamePad;
  ::ItemFactory& itemFactory;
  ::RoadManager& roadManager;
  // The model that rides: the finger's mover or the held buttons' model.
  IfaceRef<IPlayerModel> player;
  // On the context's own object.
  ::TripManager& tripManager;
  ::CoinManager& coinManager;
  ::BallsManager& ballsManager;
  // The fight's pieces, from the boss code above this folder (made where their types are
  // known); a round without them plays to the finish only.
  eng::Ref<::BattleManager> battleManager;
  eng::Ref<::BossFactory> bossFactory;
};

class GameContext : public GameContextBase {
public:
  // The context of the running round scene; nullptr when none exists.
  static inline GameContext* Instance = nullptr;

  eng::Ref<::GamePad> GamePad;
  eng::Ref<::RoadManager> RoadManager;
  eng::Ref<::BattleManager> BattleManager;
  eng::Ref<::BallsManager> BallsManager;
  eng::Ref<::CoinManager> CoinManager;
  eng::Ref<::TripManager> TripManager;
  std::shared_ptr<Stage> CurrStage;
  IfaceRef<IPlayerModel> PlayerModel;
  // Points into CurrStage; nullptr when the level has no boss record.
  const ::BossInfo* BossInfo = nullptr;
  eng::Ref<::BossFactory> BossFactory;
  IfaceRef<IItemFactory> ItemFactory;
  std::shared_ptr<StageGroupManager> GroupManager;
  // Set by the scene builder.
  std::shared_ptr<const CfgRoad> RoadConfig;

  GameContext(const RoundParts& parts, std::shared_ptr<const CfgRoad> roadConfig);
  ~GameContext() override;

  // Ball colour number -> palette colour; opaque white outside the palette.
  eng::Color32 GetColorByNum(int colorNum) const;
  // Road height at zpos, faded out over the last 200 units before the finish.
  float GetUpOffset(float zpos) const;

  void Awake() override;
  void OnDestroy() override;
};
