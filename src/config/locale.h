#pragma once
// Player-facing texts by id from "locale.json": {"id": {"en": "text" or ["a", "b"], ...}}.
#include <optional>
#include <string>

#include "engine/json/json.h"

class Locale {
public:
  static inline std::string loc = "en";
  static inline bool isRU = false;
  static inline std::optional<eng::Json> data;
  static constexpr const char* FileName = "locale.json";

  // Loads the file; a missing or broken one is taken from the package folder (with a
  // warning), and an empty table stands in when neither copy serves.
  static void Init();
  // The text of id in `loc`; one of an array's texts at random; empty for an id or
  // language the file lacks; "###<id>:<loc>" (and an error line) before Init or when the
  // id's value is not a table of languages.
  static std::string Get(const std::string& id);
};
