#pragma once
// The JSON tree: nlohmann's ordered_json, which keeps key order.
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The general reader: strict JSON, and also keys and string values written without
// quotation marks ({cmd:none, uid:0}). Throws JsonError on text it cannot read.
Json ParseJson(std::string_view text);

// For callers that report failures as text (the network client): ParseJson's tree, or none
// and `error` set to what ParseJson would have thrown.
std::optional<Json> TryParseJson(std::string_view text, std::string& error);
// The tree as compact text; none when a string in it is not UTF-8, which nlohmann cannot
// write.
std::optional<std::string> CompactJson(const Json& tree);

// Whether the text nests arrays and objects more than `limit` inside each other. nlohmann
// recurses without a bound, so every reader of text from outside asks this first.
bool JsonDeeperThan(std::string_view text, int limit);

// Deepest nesting the game's readers (ParseJson, the record reader) accept: its files and
// records, and the answers read with them.
inline constexpr int MaxFileJsonDepth = 256;

}  // namespace eng
