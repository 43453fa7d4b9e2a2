/*
 * Checks the shape of a parsed level: the optional keys listed must have the right type when
 * present, and objects is required and maps each id to an array of numeric arrays. The first
 * mismatch ends the check, leaving its reason in why unless that is null.
 */
#include "server/level_check.h"

#include <utility>

namespace srv {
namespace {

using Json = nlohmann::ordered_json;

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

bool IsLevelObject(const Json& level, std::string* why) {
  if (!level.is_object()) return Fail(why, "level is not an object");
  // Absent keys pass. The contains test must come first, as operator[] on a const object needs the
  // key to exist.
  for (const char* key : {"ver", "sid", "coinPreReward", "bulletPreReward"})
    if (level.contains(key) && !level[key].is_number_integer())
      return Fail(why, std::string("level key ") + key + " is not an integer");
  // Unlike the other keys, these may also be null.
  for (const char* key : {"bossInfo", "colorInfo", "cursorPos"})
    if (level.contains(key) && !level[key].is_object() && !level[key].is_null())
      return Fail(why, std::string("level key ") + key + " is not an object");
  if (level.contains("msgList") && !level["msgList"].is_array())
    return Fail(why, "level key msgList is not an array");
  if (level.contains("stageFileName") && !level["stageFileName"].is_string())
    return Fail(why, "level key stageFileName is not a string");
  auto objects = level.find("objects");
  if (objects == level.end() || !objects->is_object()) return Fail(why, "level has no objects");
  for (const auto& [id, items] : objects->items()) {
    if (!items.is_array()) return Fail(why, "items of " + id + " are not an array");
    for (const auto& item : items) {
      // [1] fails and [1, 2.5] passes; further values are allowed if they are numbers.
      if (!item.is_array() || item.size() < 2)
        return Fail(why, "an item of " + id + " is not an array of at least x and z");
      for (const auto& v : item)
        if (!v.is_number())
          return Fail(why, "an item of " + id + " holds a value that is not a number");
    }
  }
  return true;
}

}  // namespace srv
