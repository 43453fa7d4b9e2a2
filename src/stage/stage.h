#pragma once
// A level in memory: the header and the placed items, filed in sections of 20 units of
// road. Only the sections around the viewer (the player in a round, the cursor in the
// editor) have live objects; the others keep their items as records.
//
// What the round expects of the stage: call SetViewPoint with the player's position every
// frame, walk instancedItemList (entries whose go is empty are skipped), and remove
// collected coins and jewels with DeleteItemOnPos(pos, true). Items reach the round's road
// height and contact entry through ItemRoundLink (item_round_link.h).
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/multicast.h"
#include "engine/json/json.h"
#include "src/config/boss_info.h"
#include "src/config/stage_color_info.h"
#include "src/config/stage_msg_info.h"
#include "src/stage/item_handler.h"
#include "src/stage/stage_section.h"

class Stage {
public:
  static constexpr int32_t CHANK_SECTION_LEN = 20;
  // The live window in sections around the viewer's section n: n-1..n+3 in a round,
  // n-199..n+399 in the editor.
  static constexpr int RoundBehind = 1, RoundAhead = 3;
  static constexpr int EditorBehind = 199, EditorAhead = 399;

  Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // The header, in level file order.
  int32_t ver = 0;
  int32_t sid = 0;
  int32_t coinPreReward = 0;
  int32_t bulletPreReward = 0;
  std::optional<BossInfo> bossInfo;
  std::optional<StageColorInfo> colorInfo;
  std::vector<StageMsgInfo> msgList;
  std::string stageFileName;
  glm::vec3 cursorPos{0.0f};

  // Limits of the player's sideways position; never saved.
  float LeftBorder = -3;
  float RightBorder = 3;

  // Raised after every item added.
  eng::Multicast<const ItemHandlerPtr&> OnItemAdd;
  // Raised after every item removed that was not collected: the item, its section and the
  // place it had in the section's list at that moment (the editor's undo puts it back there).
  eng::Multicast<const ItemHandlerPtr&, int, size_t> OnItemRemove;

  static void Fields(auto& self, auto& f) {
    f("ver", self.ver);
    f("sid", self.sid);
    f("coinPreReward", self.coinPreReward);
    f("bulletPreReward", self.bulletPreReward);
    f("bossInfo", self.bossInfo);
    f("colorInfo", self.colorInfo);
    f("msgList", self.msgList);
    f("stageFileName", self.stageFileName);
    f("cursorPos", self.cursorPos);
  }

  // z of the finish line: 20 past the farthest item ever added.
  float finishDist() const { return static_cast<float>(maxItemZ_ + 20); }
  int32_t maxItemZ() const { return maxItemZ_; }
  // The items of all live sections, as of the last re-evaluation, and those added since to
  // a live section (each once).
  const std::vector<ItemHandlerPtr>& instancedItemList() const { return instancedItemList_; }
  IItemFactory* itemFactory() const { return itemFactory_; }
  // Not owned; hands the factory to every section.
  void SetItemFactory(IItemFactory* factory);
  const StageSection& section(int i) const { return sectionList_[static_cast<size_t>(i)]; }

  // floor(z / 20), or -1 outside 0 <= z < 20480.
  static int SectionIndex(float z);

  // Files the item in its section (live at once when the section is loaded). False, with
  // no item added, for an unknown id, an item kind the game does not know, an item marked
  // UNDER_CONSTRUCT or a z outside the road.
  bool AddItem(const std::string& itemID, eng::Json data);
  // Same, with the catalogue entry already looked up (the loader does it once per id).
  bool AddItem(const std::string& itemID, const std::shared_ptr<const ItemInfo>& cfg,
               eng::Json data);
  // Every coin, sections in order; the same list object each time.
  const std::vector<ItemHandlerPtr>& RebuildCoinList();
  // Makes the sections around viewPos live; re-evaluates after 20 units of travel.
  void SetViewPoint(const glm::vec3& viewPos);
  bool IsPlaceBusy(const glm::vec3& pos) const;
  void DeleteItemOnPos(const glm::vec3& pos, bool isCollected);

  // The section clipboard of the editor, shared by all stages: Copy keeps the records of
  // the section under pos with z relative to its start; Paste adds them at the same offsets
  // in the section under pos, skipping places already taken; Clear removes every item of
  // the section under pos.
  void CopySection(const glm::vec3& pos);
  void PasteSection(const glm::vec3& pos);
  void ClearSection(const glm::vec3& pos);
  static inline std::optional<StageSection> clipboardSection;

  // A record put back at a place of a section's list (undo); raises OnItemAdd. Nothing for
  // a section outside the road.
  void InsertItemAt(int section, size_t index, const ItemHandlerPtr& item);
  // The record at a place taken out (nullptr when there is none); raises OnItemRemove.
  ItemHandlerPtr RemoveItemAt(int section, size_t index);

  // The level file of this stage.
  eng::Json Export() const;
  int CountItemByType(const std::string& item_type) const;

  // Items whose id the catalogue did not know when the level was read, kept as they were
  // so that saving the level from the editor loses nothing; Export writes them back.
  std::vector<std::pair<std::string, eng::Json>> unknownObjects;

private:
  static constexpr int MAX_SECTION = 1024;

  void WarnOnce(const std::string& itemID, const std::string& why);
  void RaiseRemoved(int section, const std::vector<StageSection::Removed>& removed);

  std::vector<StageSection> sectionList_;
  std::vector<ItemHandlerPtr> instancedItemList_;
  std::vector<ItemHandlerPtr> coinList_;
  IItemFactory* itemFactory_ = nullptr;
  int32_t maxItemZ_ = 0;
  int32_t lastSnapZ_ = -1000;
  std::set<std::string> warnedIds_;
};
