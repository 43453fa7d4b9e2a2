// The save file as start-up reads it (ConfDB::LoadSave, the shipped bundle beside it). Nothing
// of the file may be lost: a file that cannot be read, or has fields of the wrong kind, stays
// as "save_file.json.broken", byte for byte. Then the game's own write (SaveStat) must hold
// the record as read, and a second read must give the same record.
#include <string>

#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folders.h"
#include "fuzz_support.h"
#include "src/config/conf_db.h"
#include "src/config/config_check.h"

namespace {

std::string DataFile(const std::string& name) { return eng::Folders::DataDir() + name; }

std::string ReadData(const std::string& name) {
  std::string text, error;
  return eng::ReadWholeFile(DataFile(name), text, error) ? text : std::string("<missing>");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetStderrEnabled(false);
  eng::Folders::SetPackageDir(fuzz::Package());
  fuzz::Empty("data");
  eng::Folders::SetDataDir(fuzz::Folder() + "data/");
  ConfDB::LoadConfigsAndSave();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Text(data, size));
  const std::string save = ConfDB::SaveFileName;
  const std::string broken = save + ".broken";
  fuzz::Empty("data");
  std::string error;
  fuzz::Require(eng::WriteFileAtomic(DataFile(save), text, error, false), "the save is written");

  bool readable = false;
  try {
    readable = eng::ReadRecord<UserStatInfo>(text).has_value();
  } catch (const eng::JsonError&) {
  }
  const bool clean = readable && RecordFileProblems<UserStatInfo>(save, text).empty();

  ConfDB::stat = {};
  ConfDB::LoadSave();
  fuzz::Require(ConfDB::isSaveLoaded, "the save counts as read");
  if (clean) {
    fuzz::RequireEqual(ReadData(broken), "<missing>", "a good save is not set aside");
    fuzz::RequireEqual(ReadData(save), text, "a good save stays as it was");
  } else {
    fuzz::RequireEqual(ReadData(broken), text, "a save that loses fields is kept whole");
  }

  const std::string held = eng::WriteRecord(ConfDB::stat);
  ConfDB::SaveStat(false);
  const std::string written = ReadData(save);
  fuzz::Require(RecordFileProblems<UserStatInfo>(save, written).empty(),
                "the written save reads without a problem");
  UserStatInfo again = eng::ReadRecord<UserStatInfo>(written).value_or(UserStatInfo{});
  fuzz::Require(again.ver == ConfDB::stat.ver, "the written save holds the new version");
  again.ver = eng::ReadRecord<UserStatInfo>(held)->ver;
  fuzz::RequireEqual(eng::WriteRecord(again), held, "the written save holds the record read");

  const std::string afterWrite = eng::WriteRecord(ConfDB::stat);
  ConfDB::LoadSave();
  fuzz::RequireEqual(eng::WriteRecord(ConfDB::stat), afterWrite, "the save reads back the same");
  return 0;
}
