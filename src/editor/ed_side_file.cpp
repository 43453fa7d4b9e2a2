/*
 * Keeps a backup of an edited level and judges whether it should be offered again. Each change
 * moves a deadline, WriteIfDue is called with the same clock and writes once that deadline has
 * passed, and Remove clears both the file and the deadline.
 */
#include "src/editor/ed_side_file.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "src/config/files_tool.h"

namespace fs = std::filesystem;

// sideName_ is built from levelName_, not from the moved-from argument, so levelName_ must stay
// declared first.
EdSideFile::EdSideFile(std::string levelFileName)
    : levelName_(std::move(levelFileName)), sideName_(SideName(levelName_)) {}

bool EdSideFile::WriteIfDue(double now, const eng::Json& level) {
  if (!IsDue(now)) return false;
  dueAt_.reset();
  return FilesTool::SaveFile(sideName_, level.dump(3));
}

void EdSideFile::Remove() {
  dueAt_.reset();
  // With an error code the removal does not throw, and a file that was never there is not an
  // error.
  std::error_code ec;
  fs::remove(FilesTool::GetDataPath(sideName_), ec);
  if (ec) eng::log::Warn("EdSideFile> cannot remove " + sideName_ + ": " + ec.message());
}

bool EdSideFile::Exists() const { return FilesTool::FileExist(sideName_); }

bool EdSideFile::OffersRestore() const {
  if (!Exists()) return false;
  if (!FilesTool::FileExist(levelName_)) return true;
  std::error_code e1, e2;
  auto side = fs::last_write_time(FilesTool::GetDataPath(sideName_), e1);
  auto level = fs::last_write_time(FilesTool::GetDataPath(levelName_), e2);
  // Equal times, or a time that cannot be read, offer nothing.
  return !e1 && !e2 && side > level;
}

std::optional<eng::Json> EdSideFile::Read() const {
  std::string error;
  eng::Json level = FilesTool::LoadJson(sideName_, error);
  if (error.empty() && level.is_object()) return level;
  eng::log::Warn("EdSideFile> " + sideName_ + " is no level" +
                 (error.empty() ? std::string() : ": " + error) + "; kept aside");
  eng::KeepBrokenFile(FilesTool::GetDataPath(sideName_));
  return std::nullopt;
}
