/*
 * Loads the table of texts, with the full configuration check deciding whether a copy is accepted,
 * and serves texts by id and current language. Init must run first, since Get answers the "###"
 * marker while no table is set.
 */
#include "src/core/locale.h"

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "src/config/config_check.h"
#include "src/config/files_tool.h"

void Locale::Init() {
  isRU = false;
  loc = "en";
  // A broken or missing table is taken from the package (FilesTool warns once).
  std::string text = FilesTool::LoadConfig(
      FileName, [](const std::string& t) { return CheckConfigFile(FileName, t); });
  // Set before the early return and the parse, so either way out leaves an object and Get answers
  // empty texts.
  data = eng::Json::object();
  if (text.empty()) return;
  try {
    data = eng::ParseJson(text);
  } catch (const std::exception&) {
    // Checked by LoadConfig; an empty table stands in.
  }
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
    // A non-string element is returned as its JSON text, so 5 gives "5".
    return pick.is_string() ? pick.get<std::string>() : pick.dump();
  }
  if (node->is_string()) return node->get<std::string>();
  if (node->is_null()) return {};
  return node->dump();
}
