#pragma once
// A bare list read or written through the record reader as {"Items": [...]}.
#include <vector>

template <class T>
struct JWrapper {
  std::vector<T> Items;

  static void Fields(auto& self, auto& f) { f("Items", self.Items); }
};
