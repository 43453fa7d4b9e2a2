/*
 * Reads and writes the game's files under the data folder, with the package folder as the source
 * when a copy is missing or fails its check. Awake joins the two start-up halves: LoadFiles2Cache
 * fills the gaps from the package, then DownloadNewCache brings the copies up to date if a fetch
 * was set. LoadConfig chooses between the two folders at each call and writes nothing back.
 * Failures end as empty results, false or log lines, so callers test what they get.
 */
#include "src/config/files_tool.h"

#include <algorithm>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folders.h"
#include "src/config/cache_refresh.h"
#include "src/core/g.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* FileListName = "file_list.json";

}  // namespace

std::string FilesTool::GetDataPath(const std::string& fname) {
  // The name is appended as it stands, so the folder's path has to end with its separator.
  return eng::Folders::DataDir() + fname;
}

std::string FilesTool::GetApkPath(const std::string& fname) {
  return eng::Folders::PackageDir() + fname;
}

bool FilesTool::FileExist(const std::string& fname) {
  std::error_code ec;
  // The error_code form does not throw for a file system error; that counts as absent, and so does
  // a directory of this name.
  return fs::is_regular_file(GetDataPath(fname), ec);
}

bool FilesTool::IsSafeName(const std::string& fname) {
  // A zero byte would end the path early in system calls, so the file opened would not be the one
  // checked.
  if (fname.empty() || fname.front() == '/' || fname.find('\0') != std::string::npos) return false;
  // Compared part by part: "a/../b" is refused, while "a..b" is an ordinary name and passes.
  for (const auto& part : fs::path(fname))
    if (part == "..") return false;
  return true;
}

std::string FilesTool::LoadFile(const std::string& fileName) {
  std::string text, error;
  if (!eng::ReadWholeFile(GetDataPath(fileName), text, error)) {
    eng::log::Error("FileTool.LoadFile> " + error);
    return {};
  }
  return text;
}

eng::Json FilesTool::LoadJson(const std::string& jsonFileName) {
  std::string error;
  return LoadJson(jsonFileName, error);
}

eng::Json FilesTool::LoadJson(const std::string& jsonFileName, std::string& error) {
  std::string text;
  // The fallback is an object, not a list, and LoadFiles2Cache relies on that to tell a failed
  // read from a real file list.
  if (!eng::ReadWholeFile(GetDataPath(jsonFileName), text, error)) return eng::Json::object();
  try {
    return eng::ParseJson(text);
  } catch (const std::exception& e) {
    error = "'" + jsonFileName + "' cannot be read: " + e.what();
    return eng::Json::object();
  }
}

bool FilesTool::SaveFile(const std::string& fileName, const std::string& data) {
  std::string error;
  // The sub-folder has to exist before the write, which puts its file there.
  DirTest(fileName);
  if (eng::WriteFileAtomic(GetDataPath(fileName), data, error)) return true;
  eng::log::Warn("FileTool.SaveFile> " + error);
  return false;
}

void FilesTool::DirTest(const std::string& fname) {
  auto slash = fname.rfind('/');
  if (slash == std::string::npos) return;
  std::error_code ec;
  // For "maps/a/b.json" this makes "maps/a" with its parents. An error is dropped here; the write
  // that follows fails and reports it.
  fs::create_directories(GetDataPath(fname.substr(0, slash)), ec);
}

bool FilesTool::CopyFileFromAPK(const std::string& fname) {
  std::string bytes, error;
  // A shipped file that cannot be read leaves the data folder as it was.
  if (!eng::ReadWholeFile(GetApkPath(fname), bytes, error) ||
      !eng::WriteFileAtomic(GetDataPath(fname), bytes, error)) {
    eng::log::Error(error);
    return false;
  }
  return true;
}

std::vector<std::string> FilesTool::ListedNames(const eng::Json& list) {
  std::vector<std::string> names;
  // An object could be iterated as well, so without this test its string values would pass for
  // file names.
  if (!list.is_array()) return names;
  for (const eng::Json& entry : list) {
    if (!entry.is_string()) continue;
    std::string name = entry.get<std::string>();
    if (!IsSafeName(name)) {
      eng::log::Warn("LoadDLLFiles> skipped unsafe name '" + name + "'");
      continue;
    }
    names.push_back(std::move(name));
  }
  return names;
}

void FilesTool::LoadFiles2Cache() {
  // Runs at every start: a first run killed part-way, or a file lost since, is completed
  // from the package. Files already present stay untouched.
  bool firstRun = !FileExist(FileListName);
  eng::Json list = LoadJson(FileListName);
  // A missing file arrives here as an empty object too. The warning is kept for a list that was
  // there but unusable, and both cases go on as a first run.
  if (!list.is_array()) {
    if (!firstRun)
      eng::log::Warn(
          "LoadDLLFiles> file_list.json is not a list of files; restored from the package");
    firstRun = true;
  }
  if (firstRun) {
    eng::log::Info("LoadDLLFiles> start load files to cache");
    CopyFileFromAPK(FileListName);
    // Read again from the data folder: if the copy failed, this is no list, and only the package's
    // own names are left to work with.
    list = LoadJson(FileListName);
  }
  // The package's own list too: a server list that leaves out a shipped file must not
  // leave the game without it.
  std::vector<std::string> names = ListedNames(list);
  std::string packageList, error;
  // Names are added only when the first list lacks them. A package list that is missing or cannot
  // be parsed adds none, and the names gathered so far are still handled.
  if (eng::ReadWholeFile(GetApkPath(FileListName), packageList, error)) {
    try {
      for (std::string& n : ListedNames(eng::ParseJson(packageList)))
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    } catch (const std::exception&) {
    }
  }
  for (const std::string& name : names) {
    if (FileExist(name)) continue;
    std::error_code ec;
    // A server list may name files the package does not ship; those are passed over without a log
    // line.
    if (!fs::is_regular_file(GetApkPath(name), ec)) continue;
    DirTest(name);
    // On a first run every file is expected to be absent, so only a later loss is worth a warning.
    if (CopyFileFromAPK(name) && !firstRun)
      eng::log::Warn("LoadDLLFiles> " + name + " was missing; restored from the package");
  }
}

std::string FilesTool::LoadConfig(const std::string& name, const Check& check) {
  std::string text, error;
  std::vector<std::string> problems;
  if (eng::ReadWholeFile(GetDataPath(name), text, error))
    problems = check(text);
  else
    problems.push_back(error);
  if (problems.empty()) return text;
  // Checks name the file themselves; a read error names its path.
  std::string why =
      (problems.front().rfind(name, 0) == 0 ? std::string() : name + ": ") + JoinProblems(problems);
  std::string packaged;
  // The package's copy must pass the same check. The bad copy in the data folder is left as it is,
  // so the next call goes through the same fallback and warns again.
  if (eng::ReadWholeFile(GetApkPath(name), packaged, error) && check(packaged).empty()) {
    eng::log::Warn("FileTool.LoadConfig> " + why + "; the package's copy is used");
    return packaged;
  }
  eng::log::Error("FileTool.LoadConfig> " + why +
                  "; the package has no good copy either, defaults are used");
  return {};
}

std::string FilesTool::JoinProblems(const std::vector<std::string>& problems) {
  // A file broken everywhere must not make a line of thousands of problems.
  constexpr size_t Shown = 5;
  std::string out;
  for (size_t i = 0; i < problems.size() && i < Shown; ++i) out += (i ? "; " : "") + problems[i];
  // Seven problems give the first five and then "; and 2 more"; exactly five get no tail.
  if (problems.size() > Shown) out += "; and " + std::to_string(problems.size() - Shown) + " more";
  return out;
}

void FilesTool::PrepareDataFolder() {
  int stale = eng::RemoveStaleTempFiles(eng::Folders::DataDir());
  if (stale > 0)
    eng::log::Info("FileTool> removed " + std::to_string(stale) +
                   " temporary file(s) left by an interrupted write");
}

void FilesTool::DownloadNewCache(const std::string& getPrefixAPPVER, const Fetch& fetch,
                                 const Progress& progress) {
  // The asynchronous steps with a fetch that answers at once: they all run before this returns.
  auto now = [&fetch](const std::string& prefix, const std::string& name, const std::string& tag,
                      const CacheRefresh::Done& done) { done(fetch(prefix, name, tag)); };
  // The lambda holds `fetch` by reference, which works only while no step runs after this call has
  // returned.
  auto refresh = CacheRefresh::Start(getPrefixAPPVER, now, progress, nullptr);
  (void)refresh;
}

void FilesTool::Awake() {
  // The package copies come first, so a refresh that gets no answer still leaves the game with its
  // shipped files.
  LoadFiles2Cache();
  if (fetch) DownloadNewCache(std::to_string(GSV::APP_VER), fetch);
}
