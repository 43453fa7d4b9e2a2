/*
 * Holds the settings as one JSON object in memory, read once by the constructor and written back
 * whole by Save after each change. data_ stays an object throughout, because a parsed value
 * replaces the empty one only after passing is_object; the lookups rely on that. Default() keeps
 * one store for the process and builds a new one when the data folder's path differs.
 */
#include "engine/platform/settings_store.h"

#include <filesystem>
#include <memory>

#include "engine/json/json_number.h"
#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folders.h"

namespace eng {

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
  // With an error code the check does not throw, and a failed check counts as a missing file.
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string text, error;
  if (!ReadWholeFile(path_, text, error)) {
    log::Warn("Settings> " + error);
    return;
  }
  // The same guarded reader as every other file: a file nested thousands deep must not
  // overflow the stack at every start.
  Json j;
  // A parse error and valid JSON of the wrong kind, such as [1, 2], both end up here and share one
  // recovery path.
  std::string problem;
  try {
    j = ParseJson(text);
    if (!j.is_object()) problem = "is not a JSON object";
  } catch (const std::exception& e) {
    problem = std::string("cannot be read (") + e.what() + ")";
  }
  if (!problem.empty()) {
    recovered_ = true;
    std::string kept = KeepBrokenFile(path_);
    log::Warn("Settings> '" + path_ + "' " + problem + "; starting empty" +
              (kept.empty() ? std::string() : ", old file kept as '" + kept + "'"));
    return;
  }
  data_ = std::move(j);
}

namespace {
// A function static is built on first use, so it does not depend on the order in which globals are
// initialised.
std::unique_ptr<SettingsStore>& DefaultStore() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}
}  // namespace

SettingsStore& SettingsStore::Default() {
  std::unique_ptr<SettingsStore>& store = DefaultStore();
  std::string path = Folders::DataDir() + FileName;
  // Replacing the store destroys the old one, so a reference from an earlier Default() must not be
  // kept across a folder change.
  if (!store || store->path() != path) store = std::make_unique<SettingsStore>(path);
  return *store;
}

void SettingsStore::ForgetDefault() { DefaultStore().reset(); }

bool SettingsStore::HasInt(const std::string& key) const {
  auto it = data_.find(key);
  return it != data_.end() && JsonInteger<int64_t>(*it).has_value();
}

int64_t SettingsStore::GetInt(const std::string& key, int64_t fallback) const {
  auto it = data_.find(key);
  if (it == data_.end()) return fallback;
  return JsonInteger<int64_t>(*it).value_or(fallback);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = data_.find(key);
  // A number under this key is not converted to text; it gives the fallback.
  if (it == data_.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

bool SettingsStore::SetInt(const std::string& key, int64_t value) {
  // Memory changes before the write, so after a failed Save the new value is still returned and
  // goes out with the next successful one.
  data_[key] = value;
  return Save();
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
  data_[key] = value;
  return Save();
}

bool SettingsStore::DeleteKey(const std::string& key) {
  // Deleting an absent key succeeds without touching the file.
  if (!data_.contains(key)) return true;
  data_.erase(key);
  return Save();
}

bool SettingsStore::Save() {
  std::string error;
  if (WriteFileAtomic(path_, data_.dump(2) + "\n", error)) return true;
  log::Warn("Settings> " + error);
  return false;
}

}  // namespace eng
