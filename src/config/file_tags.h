#pragma once
// The refresh's record of the files it stored from the server: for each, the server's ETag
// and a hash of the bytes written. A later refresh names a tag (If-None-Match) only for a
// copy that still holds those bytes, so a copy lost or damaged since is fetched whole. Kept
// in the data folder; a missing or unreadable record only means fetching everything again.
#include <map>
#include <string>
#include <string_view>

class FileTags {
public:
  // A hidden name, which the server's file port never serves, so no listed file replaces it.
  static constexpr const char* FileName = ".file_tags.json";

  // The data folder's record for the server's version folder `prefix`; empty when there is
  // none, it cannot be read, or it belongs to another version folder.
  static FileTags Load(const std::string& prefix);
  // Replaces the record without a sync (the refresh syncs the folder once at its end);
  // false and a warning on error.
  bool Save() const;

  // The tag to send for `name` when `copy` (the data folder's bytes) is what was stored;
  // empty otherwise.
  std::string TagFor(const std::string& name, std::string_view copy) const;
  // `stored` was written as `name` for the server's `etag` (none: nothing to ask with).
  void Set(const std::string& name, const std::string& etag, std::string_view stored);
  void Forget(const std::string& name);
  bool changed() const { return changed_; }

private:
  struct Entry {
    std::string etag;
    std::string hash;
  };
  static std::string Hash(std::string_view bytes);
  static bool UsableTag(std::string_view etag);

  std::string prefix_;
  std::map<std::string, Entry> entries_;
  bool changed_ = false;
};
