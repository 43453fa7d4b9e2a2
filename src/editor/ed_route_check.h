#pragma once
// The editor's live route check: the autoplay's ride over the edited level, worked a slice
// at a time inside Update so that a long level never stalls the editor. It shows whether
// the robot gets to the finish, the balls the coin groups on its way give against the
// boss's hit points, and marks where it crashes; every change starts it again.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/scene_object.h"
#include "engine/ui/text.h"
#include "src/autoplay/route_ride.h"
#include "src/editor/i_ed_route_check.h"
#include "src/stage/stage_group_manager.h"

class EdRouteCheck : public eng::Component, public IEdRouteCheck {
public:
  // The most of an editor frame the check may take, in milliseconds.
  static constexpr double FrameBudgetMs = 2.0;
  // The budget in use; at least one plan is made in every frame whatever it is.
  double frameBudgetMs = FrameBudgetMs;
  // The round's fixed step on the phone, by which the ride is planned.
  static constexpr float RideStep = 1.0f / 60.0f;

  enum class State { Idle, Checking, Clear, Short, Blocked, Unseen };

  // Set by the scene: the status pill's text, and the marker put where the route crashes.
  eng::Ref<eng::ui::Text> statusText;
  eng::Ref<eng::SceneObject> blockMarker;

  void Watch(Stage& stage) override;
  void LevelChanged() override;
  void Update() override;

  // The result shown (Checking until the check after the last change is done).
  State state() const { return state_; }
  // Of the last finished check: balls of the groups the route takes whole, the boss's hit
  // points, where the route crashes and how far it was looked at.
  int balls() const { return balls_; }
  float bossHealth() const { return health_; }
  float blockedZ() const { return blockedZ_; }
  float checkedZ() const { return checkedZ_; }
  // Checks finished since Watch.
  int checksDone() const { return checksDone_; }
  // Slices of the current check so far (a check ends in the frame it is done).
  int slices() const { return slices_; }
  // The longest slice of the current check (or the last one), wall-clock milliseconds.
  double longestSliceMs() const { return longestSliceMs_; }

private:
  // The coin groups as the round makes them: the editor keeps them on the coins (their
  // colours) after every change, as the round builds them once. A stage whose coins nobody
  // grouped is grouped here, on copies of the coins, so that the coins are left alone.
  void BuildGroups();
  const StageGroupInfo* GroupOf(const ItemHandler& coin) const;
  void Finish();
  void Show();

  Stage* stage_ = nullptr;
  bool pending_ = false;
  std::optional<RouteRide> ride_;
  std::optional<StageGroupManager> ownGroups_;
  // With groups of its own: each coin's group, by the coin the planner names.
  std::unordered_map<const ItemHandler*, const StageGroupInfo*> groupOf_;
  int totalCoins_ = 0;

  State state_ = State::Idle;
  int balls_ = 0;
  float health_ = 0;
  float blockedZ_ = 0;
  float checkedZ_ = 0;
  int checksDone_ = 0;
  int slices_ = 0;
  double longestSliceMs_ = 0;
};
