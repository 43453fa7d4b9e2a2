#include "engine/platform/settings_store.h"

#include <filesystem>
#include <memory>

#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folders.h"

namespace eng {

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string text, error;
  if (!ReadWholeFile(path_, text, error)) {
    log::Warn("Settings> " + error);
    return;
  }
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    std::string kept = KeepBrokenFile(path_);
    log::Warn("Settings> '" + path_ + "' is not a JSON object; starting empty" +
              (kept.empty() ? std::string() : ", old file kept as '" + kept + "'"));
    return;
  }
  data_ = std::move(j);
}

SettingsStore& SettingsStore::Default() {
  static std::unique_ptr<SettingsStore> store;
  std::string path = Folders::DataDir() + FileName;
  if (!store || store->path() != path) store = std::make_unique<SettingsStore>(path);
  return *store;
}

int64_t SettingsStore::GetInt(const std::string& key, int64_t fallback) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_number()) return fallback;
  return it->is_number_float() ? static_cast<int64_t>(it->get<double>()) : it->get<int64_t>();
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

bool SettingsStore::SetInt(const std::string& key, int64_t value) {
  data_[key] = value;
  return Save();
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
  data_[key] = value;
  return Save();
}

bool SettingsStore::DeleteKey(const std::string& key) {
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
