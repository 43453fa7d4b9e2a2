#pragma once
// The data folder: plain reads and writes of the game's files, the first-run copy of the
// shipped files from the package folder, and the refresh of the copies from the game
// server at every start-up. File operations never throw: a read error gives an empty
// text or object, a write error a warning.
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  // The same, with what went wrong in `error` (left as it was on success).
  static eng::Json LoadJson(const std::string& jsonFileName, std::string& error);
  // Creates or replaces the file atomically; false (and a warning) on error.
  static bool SaveFile(const std::string& fileName, const std::string& data);
  // Makes sure the data folder has the sub-folder part of fname.
  static void DirTest(const std::string& fname);

  // Every start: copies from the package folder "file_list.json" when the data folder has
  // no readable one, and every file named by it (or by the package's list) that the data
  // folder lacks. Present files stay as they are.
  static void LoadFiles2Cache();
  // Removes the temporary files of writes that a killed process left in the data folder.
  // Once, at the start of a process, before it writes anything.
  static void PrepareDataFolder();

  // A configuration file's text that passes `check` (which lists its problems): the data
  // folder's copy, else the package's with one warning naming the file and why, else empty
  // with an error.
  using Check = std::function<std::vector<std::string>(const std::string& text)>;
  static std::string LoadConfig(const std::string& name, const Check& check);
  // Problems as one log text: the first few, then how many more.
  static std::string JoinProblems(const std::vector<std::string>& problems);
  // What the server answered for one file: its bytes and their ETag (empty when it gave
  // none), or that the copy named by the tag asked with is current (a 304).
  struct Received {
    bool notModified = false;
    std::string body;
    std::string etag;
  };
  // One file of the server's version folder, blocking, asked with If-None-Match `tag` when
  // that is not empty: the answer, or nothing when none could be had (the fetch reports
  // why). Start-up passes the game server client's.
  using Fetch = std::function<std::optional<Received>(
      const std::string& prefix, const std::string& fname, const std::string& tag)>;
  // Fetches the server's list and each file of it under the version prefix. Each answer is
  // read once (a file that is no JSON keeps the local copy) and stored as the game keeps
  // server files, indented by three spaces, unless the copy already holds exactly that. A
  // copy still as the last refresh stored it is asked for with its tag, so a start with
  // nothing new moves no file bodies. The folders are synced once, at the end.
  // `progress(done, total)` runs after the list and after each file, so a loading screen
  // can show how far the refresh got.
  using Progress = std::function<void(int done, int total)>;
  static void DownloadNewCache(const std::string& getPrefixAPPVER, const Fetch& fetch,
                               const Progress& progress = {});

  // A relative name that stays inside the data folder: not empty, not absolute, no "..".
  static bool IsSafeName(const std::string& fname);

  // A component made in a scene runs the first-run copy, and the refresh when given a fetch.
  Fetch fetch;
  void Awake() override;

private:
  friend class CacheRefresh;
  // The safe names of a file list.
  static std::vector<std::string> ListedNames(const eng::Json& list);
  static bool CopyFileFromAPK(const std::string& fname);
};
