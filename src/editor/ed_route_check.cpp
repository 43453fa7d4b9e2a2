#include "src/editor/ed_route_check.h"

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
  pending_ = true;
  slices_ = 0;
  state_ = State::Checking;
  Show();
}

void EdRouteCheck::BuildGroups() {
  std::vector<ItemHandlerPtr> copies;
  const std::vector<ItemHandlerPtr>& coins = stage_->RebuildCoinList();
  copies.reserve(coins.size());
  for (const ItemHandlerPtr& c : coins) {
    auto copy = std::make_shared<ItemHandler>(*c);
    copy->go.Reset();
    copy->OnCollected = [] {};
    copies.push_back(std::move(copy));
  }
  groups_.GroupList(copies);
  totalCoins_ = groups_.TotalCoins;
  // The copies are in the order of the coins: map each original to its copy's group.
  std::unordered_map<const ItemHandler*, size_t> groupOfCopy;
  for (size_t g = 0; g < groups_.groupList.size(); ++g)
    for (const ItemHandlerPtr& c : groups_.groupList[g]->coinList) groupOfCopy[c.get()] = g;
  groupOf_.clear();
  for (size_t i = 0; i < coins.size(); ++i) groupOf_[coins[i].get()] = groupOfCopy[copies[i].get()];
}

void EdRouteCheck::Update() {
  if (!stage_ || (!pending_ && !ride_)) return;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto budget = std::chrono::duration<double, std::milli>(frameBudgetMs);
  ++slices_;
  if (pending_) {
    pending_ = false;
    BuildGroups();
    RoutePlanner::Rider rider;
    rider.info = ConfDB::bot;
    ride_.emplace(*stage_, rider, RideStep, G::time(), stage_->finishDist());
  }
  while (ride_->Step())
    if (Clock::now() - start >= budget) return;
  Finish();
}

void EdRouteCheck::Finish() {
  std::vector<int> taken(groups_.groupList.size(), 0);
  for (const ItemHandler* c : ride_->coins())
    if (auto it = groupOf_.find(c); it != groupOf_.end()) ++taken[it->second];
  balls_ = 0;
  for (size_t g = 0; g < taken.size(); ++g)
    if (taken[g] == groups_.groupList[g]->MaxCount) balls_ += groups_.groupList[g]->MaxCount;
  health_ = BossRingModel::HealthFor(stage_->bossInfo ? stage_->bossInfo->hp : 0.0f, totalCoins_);
  checkedZ_ = ride_->z();
  blockedZ_ = ride_->blocked() ? ride_->crashZ() : 0.0f;
  if (ride_->blocked())
    state_ = State::Blocked;
  else if (ride_->unseen())
    state_ = State::Unseen;
  else
    state_ = float(balls_) < health_ ? State::Short : State::Clear;
  ride_.reset();
  ++checksDone_;
  Show();
}

void EdRouteCheck::Show() {
  if (eng::SceneObject* marker = blockMarker.Get()) {
    if (state_ == State::Blocked) {
      glm::vec3 at = marker->transform().position();
      marker->transform().SetPosition({at.x, at.y, blockedZ_});
      marker->SetActive(true);
    } else if (state_ != State::Checking) {
      marker->SetActive(false);
    }
  }
  eng::ui::Text* text = statusText.Get();
  if (!text) return;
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
