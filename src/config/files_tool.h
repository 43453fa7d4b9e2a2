#pragma once
// The data folder: plain reads and writes of the game's files, the first-run copy of the
// shipped files from the package folder, and the refresh of the copies from the game
// server at every start-up. File operations never throw: a read error gives an empty
// text or object, a write error a warning.
#include <functional>
#include <string>

#include "engine/json/json.h"
#include "engine/object/component.h"

class FilesTool : public eng::Component {
public:
  static std::string GetDataPath(const std::string& fname);
  static std::string GetApkPath(const std::string& fname);
  static bool FileExist(const std::string& fname);
  // Whole text of the data folder file; empty (and an error line) on any error.
  static std::string LoadFile(const std::string& fileName);
  // The file read with the general JSON reader; an empty object on any error, silently.
  static eng::Json LoadJson(const std::string& jsonFileName);
  // Creates or replaces the file atomically; false (and a warning) on error.
  static bool SaveFile(const std::string& fileName, const std::string& data);
  // Makes sure the data folder has the sub-folder part of fname.
  static void DirTest(const std::string& fname);

  // First run: copies "file_list.json" and the files it names from the package folder,
  // unless the data folder already has a list.
  static void LoadFiles2Cache();
  // Fetches the server's list and each file of it under the version prefix, storing each
  // answer over the local copy. `progress(done, total)` runs after the list and after each
  // file, so a loading screen can show how far the refresh got.
  using Progress = std::function<void(int done, int total)>;
  static void DownloadNewCache(const std::string& getPrefixAPPVER, const Progress& progress = {});

  // A relative name that stays inside the data folder: not empty, not absolute, no "..".
  static bool IsSafeName(const std::string& fname);

  // A component made in a scene runs the first-run copy and the refresh.
  void Awake() override;

private:
  static bool CopyFileFromAPK(const std::string& fname);
};
