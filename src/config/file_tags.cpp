/*
 * Keeps, for one version prefix, a map from file name to the server's tag and a hash of the bytes
 * stored, with a JSON file as its lasting form. Load builds the map, TagFor reads it, and Set and
 * Forget alter it and raise changed_. Save writes the whole map without looking at that flag or
 * lowering it, so the caller decides when a write is due.
 */
#include "src/config/file_tags.h"

#include <cstdint>
#include <cstdio>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folders.h"

namespace {

std::string RecordPath() { return eng::Folders::DataDir() + FileTags::FileName; }

}  // namespace

FileTags FileTags::Load(const std::string& prefix) {
  FileTags tags;
  tags.prefix_ = prefix;
  std::string text, error;
  if (!eng::ReadWholeFile(RecordPath(), text, error)) return tags;
  std::optional<eng::Json> j = eng::TryParseJson(text, error);
  // Compared as a Json value, so a prefix that is missing or of another type just differs. The
  // empty record returned then already carries the new prefix for the next Save.
  if (!j || !j->is_object() || j->value("prefix", eng::Json()) != prefix) {
    if (!j)
      eng::log::Info("FileTags> the record cannot be read (" + error + "); every file is fetched");
    return tags;
  }
  auto files = j->find("files");
  if (files == j->end() || !files->is_object()) return tags;
  for (auto it = files->begin(); it != files->end(); ++it) {
    const eng::Json& e = it.value();
    // An entry has the form [etag, hash]; a malformed one is dropped alone and costs only that
    // file its tag.
    if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) continue;
    std::string etag = e[0].get<std::string>();
    if (UsableTag(etag)) tags.entries_[it.key()] = {std::move(etag), e[1].get<std::string>()};
  }
  return tags;
}

bool FileTags::Save() const {
  eng::Json files = eng::Json::object();
  for (const auto& [name, e] : entries_) files[name] = eng::Json::array({e.etag, e.hash});
  std::optional<std::string> text = eng::CompactJson({{"prefix", prefix_}, {"files", files}});
  // Set beforehand because a failed CompactJson gives no text and skips the write, leaving this as
  // the reason logged.
  std::string error = "a file name is not UTF-8";
  if (text && eng::ReplaceFileUnsynced(RecordPath(), *text, error)) return true;
  eng::log::Warn("FileTags> the record was not written: " + error);
  return false;
}

std::string FileTags::TagFor(const std::string& name, std::string_view copy) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.hash == Hash(copy) ? it->second.etag : std::string();
}

void FileTags::Set(const std::string& name, const std::string& etag, std::string_view stored) {
  // An older entry must go too, as its tag would describe bytes that have since been replaced.
  if (!UsableTag(etag)) return Forget(name);
  Entry e{etag, Hash(stored)};
  auto it = entries_.find(name);
  // An identical pair leaves changed_ alone, so a refresh that brought nothing new needs no write.
  if (it != entries_.end() && it->second.etag == e.etag && it->second.hash == e.hash) return;
  entries_[name] = std::move(e);
  changed_ = true;
}

void FileTags::Forget(const std::string& name) {
  if (entries_.erase(name) > 0) changed_ = true;
}

std::string FileTags::Hash(std::string_view bytes) {
  // FNV-1a: enough to tell a copy changed since it was stored, not a defence against anyone.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[48];
  // Size in hex, a dash, then 16 hex digits: empty input gives "0-cbf29ce484222325". The longest
  // result is 33 characters, which fits the buffer.
  std::snprintf(text, sizeof text, "%zx-%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

bool FileTags::UsableTag(std::string_view etag) {
  // It goes out as a header line: nothing that could end or break the line.
  if (etag.empty() || etag.size() > 256) return false;
  for (unsigned char c : etag)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}
