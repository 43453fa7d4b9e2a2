#include "engine/object/kind.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace eng {

uint32_t kind_detail::NextKindId() {
  static uint32_t next = 0;
  return next++;
}

KindTable& KindTable::Of(const std::type_info& type) {
  // Never destroyed: components in static holders may ask at exit.
  static auto* tables = new std::unordered_map<std::type_index, std::unique_ptr<KindTable>>;
  auto& t = (*tables)[std::type_index(type)];
  if (!t) t = std::make_unique<KindTable>();
  return *t;
}

}  // namespace eng
