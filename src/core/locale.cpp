#include "src/core/locale.h"

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "src/config/files_tool.h"

void Locale::Init() {
  isRU = false;
  loc = "en";
  data = FilesTool::LoadJson("locale.json");
}

std::string Locale::Get(const std::string& id) {
  auto failed = [&] {
    eng::log::Error("LOCALIZE> id: " + id + ", loc: " + loc);
    return "###" + id + ":" + loc;
  };
  if (!data || !data->is_object()) return failed();
  auto entry = data->find(id);
  if (entry == data->end()) return {};
  if (!entry->is_object()) return failed();
  auto node = entry->find(loc);
  if (node == entry->end()) return {};
  if (node->is_array()) {
    if (node->empty()) return {};
    const eng::Json& pick =
        (*node)[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(node->size())))];
    return pick.is_string() ? pick.get<std::string>() : pick.dump();
  }
  if (node->is_string()) return node->get<std::string>();
  if (node->is_null()) return {};
  return node->dump();
}
