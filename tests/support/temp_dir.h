#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end;
// and a data and package folder pointed at such folders for one test.
#include <string>

namespace testsupport {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // With a trailing "/".
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

  // Writes a file below the folder, making sub-folders as needed.
  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

private:
  std::string path_;
};

// Points the game's data folder (and optionally its package folder) at temp folders for
// its lifetime, then back.
class ScopedFolders {
public:
  ScopedFolders();
  ~ScopedFolders();
  TempDir data;
  TempDir package;

private:
  std::string oldData_, oldPackage_;
};

}  // namespace testsupport
