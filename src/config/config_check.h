#pragma once
// Whether the game's own files hold what the game reads from them: the publisher refuses a
// package with a problem, and the game can warn about a file it has.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record_check.h"

// The problems of one file of the package by its name in file_list.json, each naming the
// file and the key at fault; empty when the game reads the file as meant. The five
// configuration files must hold their records with every key present of the kind its field
// takes (item_base.json: a list of items, each with a string "id"), and locale.json an object
// of texts; any other file only has to be JSON the game reads.
std::vector<std::string> CheckConfigFile(const std::string& name, const std::string& text);

// A record file read as eng::ReadRecord reads it (an empty text gives no record at all), for
// the configuration files and the save file alike.
template <class T>
std::vector<std::string> RecordFileProblems(const std::string& name, std::string_view text) {
  std::vector<std::string> out;
  try {
    std::optional<eng::Json> j = eng::RecordObject(text);
    if (!j) return {name + ": empty"};
    for (const eng::FieldProblem& p : eng::RecordTypeProblems<T>(*j))
      out.push_back(name + ": " + p.Text());
  } catch (const eng::JsonError& e) {
    out.push_back(name + ": " + e.what());
  }
  return out;
}
