#pragma once
// Undo and redo of the edited level. Every change reaches the history through the stage's
// add and remove events as the item and its exact place in its section; the changes of one
// frame or one command form one step. Undo takes a step back in reverse order (an added item
// out, a removed one back at its place), so the level is exactly what it was, item order
// included; redo replays it. A step costs only its own changes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/stage/stage.h"

class EditHistory {
public:
  struct Change {
    bool added = false;
    int section = 0;
    size_t index = 0;
    ItemHandlerPtr item;
  };
  using Step = std::vector<Change>;

  // The stage must outlive the history (or be forgotten with Unwatch first).
  explicit EditHistory(Stage& stage);
  ~EditHistory();
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  // Closes the changes made since the last commit into one step; true when there were any.
  // A new step drops what could be redone.
  bool Commit();
  bool HasOpenChanges() const { return !open_.empty(); }
  bool CanUndo() const { return !undo_.empty() || !open_.empty(); }
  bool CanRedo() const { return !redo_.empty() && open_.empty(); }
  // False when there is nothing to undo or redo. Open changes are committed first.
  bool Undo();
  bool Redo();
  // Names the level's state: equal ids mean the same level (a save remembers it).
  uint64_t StateId() const { return undo_.empty() ? 0 : undo_.back().id; }
  size_t undoCount() const { return undo_.size(); }
  size_t redoCount() const { return redo_.size(); }

private:
  struct Entry {
    uint64_t id;
    Step changes;
  };
  void OnAdd(const ItemHandlerPtr& item);
  void OnRemove(const ItemHandlerPtr& item, int section, size_t index);
  void Apply(const Change& c, bool forward);

  Stage& stage_;
  Step open_;
  std::vector<Entry> undo_, redo_;
  uint64_t nextId_ = 1;
  // Undo and redo change the stage too; those changes are not recorded.
  bool applying_ = false;
};
