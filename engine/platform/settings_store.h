#pragma once
// A small persistent key-value store: one JSON object in a file of the data folder
// ("settings.json"), rewritten atomically after every change.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace eng {

class SettingsStore {
public:
  // Reads the file now; a missing file is an empty store, a broken one is kept aside as
  // "<file>.broken" with a warning and the store starts empty.
  explicit SettingsStore(std::string path);

  // The store of the current data folder (re-read when the data folder changes).
  static SettingsStore& Default();
  // The next Default() reads the file again, as a new process would (tests).
  static void ForgetDefault();
  static constexpr const char* FileName = "settings.json";

  bool HasKey(const std::string& key) const { return data_.contains(key); }
  // The key holds a whole number that fits 64 bits.
  bool HasInt(const std::string& key) const;
  // A value that is not such a number (text, 3e19, 1.5) gives the fallback.
  int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  // Each change is written at once; false when the write failed (logged).
  bool SetInt(const std::string& key, int64_t value);
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);

  const std::string& path() const { return path_; }
  // The file was there but unreadable, was kept aside and warned about.
  bool recovered() const { return recovered_; }

private:
  bool Save();

  std::string path_;
  Json data_ = Json::object();
  bool recovered_ = false;
};

}  // namespace eng
