// The configuration files as start-up reads them. The first byte picks the file, the rest is
// its text in the data folder; the package's copies stand beside it. ConfDB must take the
// data copy when its check passes and the package's otherwise, and every record it holds
// must write out as text that reads back the same and passes the check.
#include <string>

#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folders.h"
#include "fuzz_support.h"
#include "src/config/conf_db.h"
#include "src/config/config_check.h"
#include "src/config/locale.h"

namespace {

const char* const Files[] = {"game_props.json", "zonda_bot.json", "item_base.json",
                             "ver.json",        "bundle.json",    "locale.json"};
constexpr size_t FileCount = sizeof Files / sizeof Files[0];

std::string Packaged(const std::string& name) {
  std::string text, error;
  fuzz::Require(eng::ReadWholeFile(eng::Folders::PackageDir() + name, text, error),
                "the package holds every config file");
  return text;
}

// A record as ConfDB holds it, against the text the rule says it was read from.
template <class T>
void CheckRecord(const std::string& name, const T& held, const std::string& text) {
  const bool good = CheckConfigFile(name, text).empty();
  std::string used = good ? text : Packaged(name);
  std::string expected = eng::WriteRecord(eng::ReadRecord<T>(used).value_or(T{}));
  std::string written = eng::WriteRecord(held);
  fuzz::RequireEqual(written, expected, "the record comes from the copy whose check passes");
  fuzz::RequireEqual(eng::WriteRecord(eng::ReadRecord<T>(written).value_or(T{})), written,
                     "a written record reads back the same");
  fuzz::Require(CheckConfigFile(name, written).empty(), "a written record passes the check");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetStderrEnabled(false);
  eng::Folders::SetPackageDir(fuzz::Package());
  eng::Folders::SetDataDir(fuzz::Folder() + "data/");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return -1;
  const std::string name = Files[data[0] % FileCount];
  const std::string text(fuzz::Text(data + 1, size - 1));
  fuzz::Empty("data");
  std::string error;
  fuzz::Require(eng::WriteFileAtomic(eng::Folders::DataDir() + name, text, error, false),
                "the config file can be written");

  ConfDB::Reset();
  Locale::data.reset();
  ConfDB::LoadConfigsAndSave();
  fuzz::Require(!ConfDB::mapBundles.empty(), "a bundle is left to play");

  auto textOf = [&](const char* file) { return file == name ? text : Packaged(file); };
  CheckRecord("game_props.json", ConfDB::game, textOf("game_props.json"));
  CheckRecord("zonda_bot.json", ConfDB::bot, textOf("zonda_bot.json"));
  CheckRecord("ver.json", ConfDB::ver, textOf("ver.json"));
  CheckRecord("bundle.json", BundleList{ConfDB::mapBundles}, textOf("bundle.json"));
  // The catalogue skips bad items one by one: each one kept must round-trip.
  for (const auto& [id, item] : ConfDB::item) {
    std::string written = eng::WriteRecord(item);
    fuzz::RequireEqual(eng::WriteRecord(eng::ReadRecord<ItemInfo>(written).value_or(ItemInfo{})),
                       written, "a catalogue item reads back the same");
  }
  // Every text id, in both languages; a broken entry answers its marker, never throws.
  fuzz::Require(Locale::data && Locale::data->is_object(), "the locale is a table");
  for (const char* loc : {"en", "ru"}) {
    Locale::loc = loc;
    for (auto it = Locale::data->begin(); it != Locale::data->end(); ++it) Locale::Get(it.key());
  }
  Locale::loc = "en";
  return 0;
}
