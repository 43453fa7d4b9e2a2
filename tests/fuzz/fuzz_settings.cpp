// The settings file (settings.json) as the store reads it. A file that is no JSON object is
// kept aside whole and the store starts empty; otherwise every key keeps its value through
// a change and a fresh read of the file the change wrote.
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/settings_store.h"
#include "fuzz_support.h"

namespace {

// What the store answers for a key, as one text to compare.
std::string Answers(const eng::SettingsStore& s, const std::string& key) {
  return std::to_string(s.HasKey(key)) + std::to_string(s.HasInt(key)) + "|" +
         std::to_string(s.GetInt(key, -7)) + "|" + s.GetString(key, "<none>");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetStderrEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Text(data, size));
  fuzz::Empty("data");
  const std::string path = fuzz::Folder() + "data/" + eng::SettingsStore::FileName;
  std::string error;
  fuzz::Require(eng::WriteFileAtomic(path, text, error, false), "the settings are written");

  std::vector<std::string> keys;
  bool object = false;
  try {
    eng::Json j = eng::ParseJson(text);
    object = j.is_object();
    if (object)
      for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  } catch (const eng::JsonError&) {
  }

  eng::SettingsStore store(path);
  fuzz::Require(store.recovered() == !object, "only a file that is no object is set aside");
  if (!object) {
    std::string kept;
    fuzz::Require(eng::ReadWholeFile(path + ".broken", kept, error) && kept == text,
                  "the unreadable file is kept whole");
  }
  for (const std::string& key : keys) {
    fuzz::Require(store.HasKey(key), "every key of the file is held");
    fuzz::Require(store.HasInt(key) == (store.GetInt(key, 1) == store.GetInt(key, 2)),
                  "HasInt says whether GetInt answers a value of the file");
  }

  fuzz::Require(store.SetInt("FUZZ_INT", -42), "an int is stored");
  fuzz::Require(store.SetString("FUZZ_TEXT", "fuzz"), "a text is stored");
  if (!keys.empty()) fuzz::Require(store.DeleteKey(keys.front()), "a key is deleted");
  keys.push_back("FUZZ_INT");
  keys.push_back("FUZZ_TEXT");

  eng::SettingsStore reread(path);
  fuzz::Require(!reread.recovered(), "the store reads its own file");
  for (const std::string& key : keys)
    fuzz::RequireEqual(Answers(reread, key), Answers(store, key), "a key reads back the same");
  return 0;
}
