/*
 * Collects the stage's changes in open_, closes them into a step on Commit, and moves steps
 * between the undo and redo stacks. Undo and Redo work through the stage as well, so applying_ is
 * set around them to keep OnAdd and OnRemove from recording the replay as new edits.
 */
#include "src/editor/edit_history.h"

#include <algorithm>

using AddHandler = eng::Multicast<const ItemHandlerPtr&>::Handler;
using RemoveHandler = eng::Multicast<const ItemHandlerPtr&, int, size_t>::Handler;

EditHistory::EditHistory(Stage& stage) : stage_(stage) {
  stage_.OnItemAdd += AddHandler::Bind<&EditHistory::OnAdd>(*this);
  stage_.OnItemRemove += RemoveHandler::Bind<&EditHistory::OnRemove>(*this);
}

EditHistory::~EditHistory() {
  stage_.OnItemAdd -= AddHandler::Bind<&EditHistory::OnAdd>(*this);
  stage_.OnItemRemove -= RemoveHandler::Bind<&EditHistory::OnRemove>(*this);
}

void EditHistory::OnAdd(const ItemHandlerPtr& item) {
  if (applying_ || !item) return;
  int s = Stage::SectionIndex(item->pos.z);
  if (s < 0) return;
  // An add appends, so the item is found from the end of its section's list.
  const auto& list = stage_.section(s).ItemList;
  auto it = std::find(list.rbegin(), list.rend(), item);
  if (it == list.rend()) return;
  // Turns the reverse iterator into a forward index: the last of 5 items gives 5 - 1 = 4.
  open_.push_back({true, s, static_cast<size_t>(list.rend() - it) - 1, item});
}

void EditHistory::OnRemove(const ItemHandlerPtr& item, int section, size_t index) {
  if (applying_ || !item) return;
  open_.push_back({false, section, index, item});
}

bool EditHistory::Commit() {
  if (open_.empty()) return false;
  // Ids only grow, so a step made after an undo never shares the id of a step it drops.
  undo_.push_back({nextId_++, std::move(open_)});
  // A moved-from vector has no promised content, so it is emptied explicitly.
  open_.clear();
  redo_.clear();
  return true;
}

// Redoing an add and undoing a removal both insert; the other two cases remove.
void EditHistory::Apply(const Change& c, bool forward) {
  // Forward: the change as it was made; backward: its inverse.
  if (c.added == forward) {
    stage_.InsertItemAt(c.section, c.index, c.item);
    return;
  }
  const auto& list = stage_.section(c.section).ItemList;
  size_t at = c.index;
  if (at >= list.size() || list[at] != c.item) {
    // Not where it was recorded (cannot happen while every change is recorded): take the
    // item itself rather than a neighbour.
    auto it = std::find(list.begin(), list.end(), c.item);
    if (it == list.end()) return;
    at = static_cast<size_t>(it - list.begin());
  }
  stage_.RemoveItemAt(c.section, at);
}

bool EditHistory::Undo() {
  // Edits not yet committed become the newest step, and so the one undone here.
  Commit();
  if (undo_.empty()) return false;
  Entry e = std::move(undo_.back());
  undo_.pop_back();
  applying_ = true;
  // Each index holds only for the list as it was at that change. Removing A and then B from the
  // front records index 0 twice; putting B back first and then A restores A, B.
  for (auto it = e.changes.rbegin(); it != e.changes.rend(); ++it) Apply(*it, false);
  applying_ = false;
  redo_.push_back(std::move(e));
  return true;
}

bool EditHistory::Redo() {
  // With open changes the level is no longer the one the redo steps were recorded against.
  if (!open_.empty() || redo_.empty()) return false;
  Entry e = std::move(redo_.back());
  redo_.pop_back();
  applying_ = true;
  for (const Change& c : e.changes) Apply(c, true);
  applying_ = false;
  // The entry keeps its id, so StateId returns to the value it had before the undo.
  undo_.push_back(std::move(e));
  return true;
}
