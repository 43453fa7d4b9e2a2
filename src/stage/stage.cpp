/*
 * Files item records by z into a fixed row of road sections and keeps live only those near the
 * viewer. An added item passes the catalogue and kind checks, goes into its section and is then
 * announced through OnItemAdd. SetViewPoint rebuilds instancedItemList_ from the sections in the
 * window, and items added to a loaded section in between are appended to it. The editor's copy,
 * paste and undo work on the same records, and Export gathers them back into level file form.
 */
#include "src/stage/stage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <string>

#include "engine/json/float_chars.h"
#include "engine/json/record.h"
#include "engine/log/log.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"

namespace {

// A z offset added to an item's data array: whole numbers stay whole numbers.
void ShiftZ(eng::Json& data, double dz) {
  if (!data.is_array() || data.size() < 2 || !data[1].is_number()) return;
  double z = data[1].get<double>() + dz;
  // Integer 45 shifted by -40 is stored as integer 5, while 45.5 becomes the floating-point 5.5.
  if (data[1].is_number_integer() && dz == std::floor(dz))
    data[1] = static_cast<int64_t>(z);
  else
    data[1] = z;
}

}  // namespace

Stage::Stage() {
  sectionList_.reserve(MAX_SECTION);
  for (int i = 0; i < MAX_SECTION; ++i) {
    sectionList_.emplace_back(i);
    // The callback captures this, which holds because a Stage can be neither copied nor moved.
    sectionList_.back().OnInstanceFailed = [this](const ItemHandler& item) {
      WarnOnce(item.itemID, "the item factory has no template for '" +
                                (item.cfg ? item.cfg->prefab : std::string()) + "'");
    };
  }
}

void Stage::WarnOnce(const std::string& itemID, const std::string& why) {
  // insert reports false for an id already in the set, so each id is logged once per stage, with
  // whichever reason came first.
  if (!warnedIds_.insert(itemID).second) return;
  eng::log::Warn("Stage> item '" + itemID + "' in " +
                 (stageFileName.empty() ? "?" : stageFileName) + " skipped: " + why);
}

void Stage::SetItemFactory(IItemFactory* factory) {
  itemFactory_ = factory;
  for (StageSection& s : sectionList_) s.ItemFactory = factory;
}

int Stage::SectionIndex(float z) {
  // floor rather than a plain cast: z = -5 gives -1 and is refused, where truncation would file it
  // in section 0. The range is tested while i is still a float, so a huge z never reaches the
  // integer cast, and the negated test also turns NaN into -1.
  float i = std::floor(z / CHANK_SECTION_LEN);
  if (!(i >= 0.0f && i < MAX_SECTION)) return -1;
  return static_cast<int>(i);
}

bool Stage::AddItem(const std::string& itemID, eng::Json data) {
  const ItemInfo* info = ConfDB::item.Find(itemID);
  if (!info) {
    WarnOnce(itemID, "not in the item catalogue");
    return false;
  }
  return AddItem(itemID, std::make_shared<const ItemInfo>(*info), std::move(data));
}

bool Stage::AddItem(const std::string& itemID, const std::shared_ptr<const ItemInfo>& cfg,
                    eng::Json data) {
  if (!cfg) return false;
  ItemHandlerPtr h = ItemHandler::Build(itemID, cfg, std::move(data));
  // Refused without a warning, unlike an unknown category or kind.
  if (cfg->UNDER_CONSTRUCT == 1) return false;
  if (h->itemType == MAP_ITEM_TYPE::__end) {
    WarnOnce(itemID, "its item_type '" + cfg->item_type + "' names no item category");
    return false;
  }
  if (!ParseMapItem(cfg->prefab)) {
    WarnOnce(itemID, "its prefab '" + cfg->prefab + "' names no item kind");
    return false;
  }
  int i = SectionIndex(h->pos.z);
  if (i < 0) return false;
  // The fraction is dropped: an item at z 57.8 gives 57 and a finish line at 77. Removing items
  // does not lower the value.
  maxItemZ_ = static_cast<int32_t>(std::max(h->pos.z, static_cast<float>(maxItemZ_)));
  StageSection& section = sectionList_[static_cast<size_t>(i)];
  section.AppendItem(h);
  // Live at once in a live section, so it moves from the next frame on (the editor places
  // movers and balls without moving the view).
  if (section.IsLoaded()) instancedItemList_.push_back(h);
  // Raised last, so a handler finds the item already filed and listed.
  OnItemAdd.Invoke(h);
  return true;
}

const std::vector<ItemHandlerPtr>& Stage::RebuildCoinList() {
  // Refilled in place, so a reference from an earlier call shows the new contents, and iterators
  // into the list do not survive another call.
  coinList_.clear();
  for (const StageSection& s : sectionList_)
    for (const ItemHandlerPtr& item : s.ItemList)
      if (item->itemType == MAP_ITEM_TYPE::COIN) coinList_.push_back(item);
  return coinList_;
}

void Stage::SetViewPoint(const glm::vec3& viewPos) {
  cursorPos = viewPos;
  // NaN would pass the distance test below, since its comparisons are false, and could not be
  // converted to an integer.
  if (!std::isfinite(viewPos.z)) return;
  // Measured from the last evaluated point, not from a section border: after an evaluation at z 45
  // the next comes at 65 or beyond, or at 25 or below. The starting value of -1000 makes the first
  // view point on the road evaluate at once.
  if (std::fabs(viewPos.z - static_cast<float>(lastSnapZ_)) < CHANK_SECTION_LEN) return;
  // Clamped first so that a wild view point cannot overflow the integer.
  lastSnapZ_ = static_cast<int32_t>(std::clamp(viewPos.z, -1.0e6f, 1.0e6f));
  instancedItemList_.clear();
  // z 45 gives n = 2, so in a round sections 1 to 5 are live.
  int n = lastSnapZ_ / CHANK_SECTION_LEN;
  int behind = G::isRoundStarted ? RoundBehind : EditorBehind;
  int ahead = G::isRoundStarted ? RoundAhead : EditorAhead;
  for (int i = 0; i < MAX_SECTION; ++i) {
    StageSection& s = sectionList_[static_cast<size_t>(i)];
    if (i >= n - behind && i <= n + ahead) {
      s.InstanceAllItems();
      instancedItemList_.insert(instancedItemList_.end(), s.ItemList.begin(), s.ItemList.end());
    } else {
      s.DestroyAllItems();
    }
  }
}

bool Stage::IsPlaceBusy(const glm::vec3& pos) const {
  // Places off the road count as busy, so a caller looking for a free place is turned away there
  // too.
  if (pos.z < 0) {
    char buf[32];
    auto end = eng::ToChars(buf, buf + sizeof buf, pos.z).ptr;
    eng::log::Warn("IsPlaceBusy> " + std::string(buf, end));
    return true;
  }
  int i = SectionIndex(pos.z);
  if (i < 0) return true;
  return sectionList_[static_cast<size_t>(i)].IsPlaceBusy(pos);
}

void Stage::DeleteItemOnPos(const glm::vec3& pos, bool isCollected) {
  int i = SectionIndex(pos.z);
  if (i < 0) return;
  auto removed = sectionList_[static_cast<size_t>(i)].RemoveAndDestroyItem(pos, isCollected);
  if (!isCollected) RaiseRemoved(i, removed);
}

// Called once the section has finished removing, so handlers see the final list. Each index is the
// item's place when it was taken out, so putting several back means going through them in reverse.
void Stage::RaiseRemoved(int section, const std::vector<StageSection::Removed>& removed) {
  for (const StageSection::Removed& r : removed) OnItemRemove.Invoke(r.item, section, r.index);
}

void Stage::InsertItemAt(int section, size_t index, const ItemHandlerPtr& item) {
  if (section < 0 || section >= MAX_SECTION || !item) return;
  // An inserted record does not pass through AddItem, so the farthest z is raised here too. The
  // section is taken from the caller and not checked against the item's z.
  maxItemZ_ = static_cast<int32_t>(std::max(item->pos.z, static_cast<float>(maxItemZ_)));
  StageSection& s = sectionList_[static_cast<size_t>(section)];
  s.InsertItem(index, item);
  // A record taken out stays listed (without a live object) until the window moves.
  if (s.IsLoaded() && std::find(instancedItemList_.begin(), instancedItemList_.end(), item) ==
                          instancedItemList_.end())
    instancedItemList_.push_back(item);
  OnItemAdd.Invoke(item);
}

ItemHandlerPtr Stage::RemoveItemAt(int section, size_t index) {
  if (section < 0 || section >= MAX_SECTION) return nullptr;
  ItemHandlerPtr item = sectionList_[static_cast<size_t>(section)].RemoveItemAt(index);
  if (item) OnItemRemove.Invoke(item, section, index);
  return item;
}

void Stage::CopySection(const glm::vec3& pos) {
  int i = SectionIndex(pos.z);
  if (i < 0) return;
  StageSection copy = sectionList_[static_cast<size_t>(i)].Clone();
  double start = static_cast<double>(i) * CHANK_SECTION_LEN;
  for (const ItemHandlerPtr& item : copy.ItemList) {
    // Both the data and pos are made relative to the section start: an item at z 45 in section 2
    // is kept at 5, and pasting it into section 7 puts it at 145.
    ShiftZ(item->initData, -start);
    item->pos.z -= static_cast<float>(start);
  }
  clipboardSection = std::move(copy);
}

void Stage::PasteSection(const glm::vec3& pos) {
  int i = SectionIndex(pos.z);
  if (i < 0 || !clipboardSection) return;
  double start = static_cast<double>(i) * CHANK_SECTION_LEN;
  // A reference to the section being filled, so items pasted earlier in this call count as taken:
  // of two clipboard items less than 0.2 apart, only the first is added.
  const StageSection& target = sectionList_[static_cast<size_t>(i)];
  for (const ItemHandlerPtr& item : clipboardSection->ItemList) {
    // Shifts a copy, so the clipboard stays relative and can be pasted again elsewhere.
    eng::Json data = item->initData;
    ShiftZ(data, start);
    glm::vec3 at(DataAt(data, 0), 0.0f, DataAt(data, 1));
    // Taken means a live item there or, in a section not loaded, any item there.
    bool taken = IsPlaceBusy(at);
    for (const ItemHandlerPtr& other : target.ItemList)
      if (glm::distance(other->pos, at) < 0.2f) taken = true;
    if (!taken) AddItem(item->itemID, item->cfg, std::move(data));
  }
}

void Stage::ClearSection(const glm::vec3& pos) {
  int i = SectionIndex(pos.z);
  if (i < 0) return;
  RaiseRemoved(i, sectionList_[static_cast<size_t>(i)].RemoveAll());
}

eng::Json Stage::Export() const {
  eng::Json out = eng::ToJson(*this);
  // Items are grouped by id, so the order between different ids is not kept. Within one id they
  // follow section order, then each section's list order.
  eng::Json& objects = out["objects"] = eng::Json::object();
  for (const StageSection& s : sectionList_)
    for (const ItemHandlerPtr& item : s.ItemList) {
      // Indexing a new id creates a null entry, which the next line turns into an array.
      eng::Json& list = objects[item->itemID];
      if (list.is_null()) list = eng::Json::array();
      list.push_back(item->initData);
    }
  // Pairs with the same id join one list, after any placed items of that id.
  for (const auto& [id, data] : unknownObjects) {
    eng::Json& list = objects[id];
    if (list.is_null()) list = eng::Json::array();
    list.push_back(data);
  }
  return out;
}

// Compares the catalogue's item_type text, not the enum, and counts records in sections that are
// not live as well.
int Stage::CountItemByType(const std::string& item_type) const {
  int n = 0;
  for (const StageSection& s : sectionList_)
    for (const ItemHandlerPtr& item : s.ItemList)
      if (item->cfg && item->cfg->item_type == item_type) ++n;
  return n;
}
