/*
 * Maps a file name to the rules its text must meet and gives back the problems as lines that start
 * with that name. Record files go through RecordFileProblems, the bundle list adds a rule on top
 * of that, and the item catalogue and the locale table are parsed with the general reader and then
 * walked entry by entry. An empty result is the pass mark, and nothing is kept between calls.
 */
#include "src/config/config_check.h"

#include <set>

#include "src/config/bot_info.h"
#include "src/config/bundle_info.h"
#include "src/config/game_info.h"
#include "src/config/item_info.h"
#include "src/config/ver_info.h"

namespace {

// As FilesTool::LoadJson reads it: the general reader, which also takes unquoted words.
std::optional<eng::Json> ParseGeneral(const std::string& name, const std::string& text,
                                      std::vector<std::string>& out) {
  try {
    // A null return comes with one new line in `out`, so a caller can hand `out` back as its whole
    // answer.
    return eng::ParseJson(text);
  } catch (const eng::JsonError& e) {
    out.push_back(name + ": " + e.what());
    return std::nullopt;
  }
}

// ConfDB takes each value of the catalogue as one item, keyed by its "id".
std::vector<std::string> ItemCatalogueProblems(const std::string& name, const std::string& text) {
  std::vector<std::string> out;
  std::optional<eng::Json> root = ParseGeneral(name, text, out);
  if (!root) return out;
  if (!root->is_array() && !root->is_object())
    return {name + ": " + eng::json_detail::FoundName(*root) +
            " where an array or object of items belongs"};
  std::set<std::string> ids;
  size_t index = 0;
  for (auto it = root->begin(); it != root->end(); ++it, ++index) {
    // A list entry is named by its position, an object's entry by its key: the third item of a
    // list is "[2]".
    std::string where = root->is_array() ? "[" + std::to_string(index) + "]" : it.key();
    for (const eng::FieldProblem& p : eng::RecordTypeProblems<ItemInfo>(*it, where))
      out.push_back(name + ": " + p.Text());
    if (!it->is_object()) continue;
    // With the ids "a", "b", "a" in a list, the third is reported at "[2].id". An id that is
    // present but no string never enters `ids`, so it cannot count as a repeat.
    auto id = it->find("id");
    if (id == it->end())
      out.push_back(name + ": " + where + ": no \"id\"; every item needs a string id");
    else if (id->is_string() && !ids.insert(id->get<std::string>()).second)
      out.push_back(name + ": " + where + ".id: a second item with the id \"" +
                    id->get<std::string>() + "\"");
  }
  return out;
}

// Locale::Get reads an object of ids, each an object of languages.
std::vector<std::string> LocaleProblems(const std::string& name, const std::string& text) {
  std::vector<std::string> out;
  std::optional<eng::Json> root = ParseGeneral(name, text, out);
  if (!root) return out;
  if (!root->is_object())
    return {name + ": " + eng::json_detail::FoundName(*root) + " where an object belongs"};
  // Only the outer two levels are looked at; the texts inside a language object pass unchecked.
  for (auto it = root->begin(); it != root->end(); ++it)
    if (!it->is_object())
      out.push_back(name + ": " + it.key() + ": " + eng::json_detail::FoundName(*it) +
                    " where an object of languages belongs");
  return out;
}

// ConfDB refuses to start without a bundle to play.
std::vector<std::string> BundleProblems(const std::string& name, const std::string& text) {
  std::vector<std::string> out = RecordFileProblems<BundleList>(name, text);
  // The order of the test matters: empty text gives no record to dereference, and
  // RecordFileProblems has already put a line in `out` for it.
  if (out.empty() && eng::ReadRecord<BundleList>(text)->bundles.empty())
    out.push_back(name + ": bundles: no bundle; the game needs at least one");
  return out;
}

}  // namespace

std::vector<std::string> CheckConfigFile(const std::string& name, const std::string& text) {
  if (name == "game_props.json") return RecordFileProblems<GameInfo>(name, text);
  if (name == "zonda_bot.json") return RecordFileProblems<BotInfo>(name, text);
  if (name == "ver.json") return RecordFileProblems<VerInfo>(name, text);
  if (name == "bundle.json") return BundleProblems(name, text);
  if (name == "item_base.json") return ItemCatalogueProblems(name, text);
  if (name == "locale.json") return LocaleProblems(name, text);
  // Every file the game fetches goes through the general reader.
  std::vector<std::string> out;
  // The parsed value is dropped, since only the line a failed parse adds is of interest.
  ParseGeneral(name, text, out);
  return out;
}
