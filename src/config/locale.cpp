/*
 * Loads the table of texts and answers lookups from it. Init puts the language and an empty table
 * in place before it reads the file, so a load that yields nothing leaves Get answering empty
 * texts instead of the "###" marker. Get then descends from id to language to value.
 */
#include "src/config/locale.h"

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "src/config/config_check.h"
#include "src/config/files_tool.h"

namespace {

// Only a table that is not one at all is replaced by the package's; a bad entry costs
// that entry alone (Get reports it when asked).
std::vector<std::string> TableShape(const std::string& text) {
  // An empty list means the text is accepted; a parse error becomes a problem line, so the loader
  // gets a reason instead of an exception.
  try {
    if (eng::ParseJson(text).is_object()) return {};
    return {std::string(Locale::FileName) + ": not an object of texts"};
  } catch (const std::exception& e) {
    return {std::string(Locale::FileName) + ": " + e.what()};
  }
}

}  // namespace

void Locale::Init() {
  isRU = false;
  loc = "en";
  data = eng::Json::object();
  std::string text = FilesTool::LoadConfig(FileName, TableShape);
  if (text.empty()) return;
  data = eng::ParseJson(text);
  // This fuller check only produces a warning: the table parsed above stays in use.
  std::vector<std::string> problems = CheckConfigFile(FileName, text);
  if (!problems.empty())
    eng::log::Warn("LOCALIZE> " + FilesTool::JoinProblems(problems) + "; those texts are missing");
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
    // An element that isn't a string comes back as its JSON text, so 5 gives "5".
    return pick.is_string() ? pick.get<std::string>() : pick.dump();
  }
  if (node->is_string()) return node->get<std::string>();
  if (node->is_null()) return {};
  return node->dump();
}
