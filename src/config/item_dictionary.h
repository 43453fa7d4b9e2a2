#pragma once
// The item catalogue by id, kept in file order: the editor's tool panel lists the items in
// the order the catalogue gives them.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "src/config/item_info.h"

class ItemDictionary {
public:
  using Entry = std::pair<std::string, ItemInfo>;

  // Throws on a second entry with the same id.
  void Add(const std::string& id, ItemInfo info) {
    if (Find(id)) throw std::runtime_error("item catalogue: duplicate id '" + id + "'");
    entries_.emplace_back(id, std::move(info));
  }
  const ItemInfo* Find(const std::string& id) const {
    for (const auto& e : entries_)
      if (e.first == id) return &e.second;
    return nullptr;
  }
  bool Contains(const std::string& id) const { return Find(id) != nullptr; }
  // Throws for an unknown id (what a dictionary lookup does).
  const ItemInfo& at(const std::string& id) const {
    if (const ItemInfo* i = Find(id)) return *i;
    throw std::out_of_range("item catalogue: no item '" + id + "'");
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

private:
  std::vector<Entry> entries_;
};
