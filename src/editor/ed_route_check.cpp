/*
 * Plans a ride over the watched stage in time-limited slices and turns its outcome into a status
 * text and a crash marker. Watch and LevelChanged drop the ride in progress and set a flag; the
 * next Update groups the coins, creates a new ride and steps it until the budget is spent or the
 * ride ends. Finish then copies the figures out of the ride, and Show draws whatever state_ says.
 * The stage is held by plain pointer, so it must stay alive while it is watched.
 */
#include "src/editor/ed_route_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/object/transform.h"
#include "src/boss/boss_ring_model.h"
#include "src/config/conf_db.h"
#include "src/config/locale.h"
#include "src/core/g.h"
#include "src/stage/stage.h"

namespace {

// The locale's text with "{0}", "{1}", ... filled in.
std::string Fill(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string key = "{" + std::to_string(i) + "}";
    // The search goes on after the inserted text, so an argument that contains its own key is not
    // filled again and the loop ends.
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + args[i].size()))
      text.replace(at, key.size(), args[i]);
  }
  return text;
}

// A number as the pill shows it: whole numbers without a fraction, others to one place.
std::string Number(float v) {
  char buf[32];
  float whole = std::round(v);
  // 3.96 lies within 0.05 of 4 and prints as "4" rather than "4.0"; 3.9 prints as "3.9".
  if (std::fabs(v - whole) < 0.05f)
    std::snprintf(buf, sizeof buf, "%.0f", double(whole));
  else
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
  return buf;
}

const eng::Color Checking{0.85f, 0.85f, 0.85f, 1};
const eng::Color Green{0.35f, 0.85f, 0.45f, 1};
const eng::Color Amber{1.0f, 0.72f, 0.2f, 1};
const eng::Color Red{0.95f, 0.3f, 0.3f, 1};

}  // namespace

void EdRouteCheck::Watch(Stage& stage) {
  stage_ = &stage;
  checksDone_ = 0;
  LevelChanged();
}

void EdRouteCheck::LevelChanged() {
  if (!stage_) return;
  // What the last check found no longer stands; the marker stays where it was until the
  // new result moves or hides it.
  ride_.reset();
  // Only a flag is set here, so several changes before the next Update cost a single restart.
  pending_ = true;
  slices_ = 0;
  longestSliceMs_ = 0;
  state_ = State::Checking;
  Show();
}

void EdRouteCheck::BuildGroups() {
  const std::vector<ItemHandlerPtr>& coins = stage_->RebuildCoinList();
  totalCoins_ = static_cast<int>(coins.size());
  groupOf_.clear();
  ownGroups_.reset();
  // Also true for a stage without coins, which then needs no groups of its own.
  if (std::all_of(coins.begin(), coins.end(),
                  [](const ItemHandlerPtr& c) { return c->group() != nullptr; }))
    return;
  // The grouping reads a coin's place only.
  std::vector<ItemHandlerPtr> copies;
  copies.reserve(coins.size());
  for (const ItemHandlerPtr& c : coins) {
    auto copy = std::make_shared<ItemHandler>();
    copy->itemType = c->itemType;
    copy->pos = c->pos;
    copies.push_back(std::move(copy));
  }
  ownGroups_.emplace().GroupList(copies);
  groupOf_.reserve(coins.size());
  // copies[i] stands for coins[i], so the copy's group is filed under the original coin's address.
  // This relies on GroupList leaving the order of the copies alone.
  for (size_t i = 0; i < coins.size(); ++i) groupOf_[coins[i].get()] = copies[i]->group().get();
}

const StageGroupInfo* EdRouteCheck::GroupOf(const ItemHandler& coin) const {
  if (!ownGroups_) return coin.group().get();
  auto it = groupOf_.find(&coin);
  return it == groupOf_.end() ? nullptr : it->second;
}

void EdRouteCheck::Update() {
  if (!stage_ || (!pending_ && !ride_)) return;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto budget = std::chrono::duration<double, std::milli>(frameBudgetMs);
  ++slices_;
  // The destructor takes the time, so a slice is measured whether Update leaves by the early
  // return or through Finish.
  struct Timed {
    Clock::time_point start;
    double& longest;
    ~Timed() {
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  } timed{start, longestSliceMs_};
  if (pending_) {
    pending_ = false;
    BuildGroups();
    RoutePlanner::Rider rider;
    rider.info = ConfDB::bot;
    ride_.emplace(*stage_, rider, RideStep, G::time(), stage_->finishDist());
  }
  // The clock is read only after a step, so even a zero budget makes progress, and a slice can
  // overrun by the length of its last step.
  while (ride_->Step())
    if (Clock::now() - start >= budget) return;
  Finish();
}

void EdRouteCheck::Finish() {
  std::unordered_map<const StageGroupInfo*, int> taken;
  for (const ItemHandlerPtr& c : ride_->coins())
    if (c->itemType == MAP_ITEM_TYPE::COIN)
      if (const StageGroupInfo* g = GroupOf(*c)) ++taken[g];
  balls_ = 0;
  // A group counts only when taken whole: with a MaxCount of 5, five coins taken add 5 balls and
  // four add none.
  for (const auto& [g, n] : taken)
    if (n == g->MaxCount) balls_ += g->MaxCount;
  health_ = BossRingModel::HealthFor(stage_->bossInfo ? stage_->bossInfo->hp : 0.0f, totalCoins_);
  checkedZ_ = ride_->z();
  blockedZ_ = ride_->blocked() ? ride_->crashZ() : 0.0f;
  // A crash outranks an unseen stretch, and the balls are weighed only when neither applies. Balls
  // equal to the health already count as Clear.
  if (ride_->blocked())
    state_ = State::Blocked;
  else if (ride_->unseen())
    state_ = State::Unseen;
  else
    state_ = float(balls_) < health_ ? State::Short : State::Clear;
  // Everything needed has been copied out by now. With no ride and nothing pending, Update does
  // nothing until the next change.
  ride_.reset();
  ++checksDone_;
  Show();
}

void EdRouteCheck::Show() {
  if (eng::SceneObject* marker = blockMarker.Get()) {
    if (state_ == State::Blocked) {
      // Only z comes from the check; the marker keeps the x and y it already has.
      glm::vec3 at = marker->transform().position();
      marker->transform().SetPosition({at.x, at.y, blockedZ_});
      marker->SetActive(true);
    } else if (state_ != State::Checking) {
      marker->SetActive(false);
    }
  }
  eng::ui::Text* text = statusText.Get();
  if (!text) return;
  // "{0}" in the locale text is the ball count and "{1}" the boss's health.
  const std::vector<std::string> figures = {std::to_string(balls_), Number(health_)};
  switch (state_) {
    case State::Idle:
      text->text.clear();
      break;
    case State::Checking:
      text->text = Locale::Get("ed_route_checking");
      text->color = Checking;
      break;
    case State::Clear:
      text->text = Fill(Locale::Get("ed_route_clear"), figures);
      text->color = Green;
      break;
    case State::Short:
      text->text = Fill(Locale::Get("ed_route_short"), figures);
      text->color = Amber;
      break;
    case State::Blocked:
      text->text = Fill(Locale::Get("ed_route_blocked"), {std::to_string(std::lround(blockedZ_))});
      text->color = Red;
      break;
    case State::Unseen:
      text->text = Fill(Locale::Get("ed_route_unseen"), {std::to_string(std::lround(checkedZ_))});
      text->color = Amber;
      break;
  }
}
