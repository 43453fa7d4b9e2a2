/*
 * Builds the game's server commands as JSON, sends them through XNetClient and puts the answers
 * into GSV, ConfDB and the settings store. RegistrationCheck comes first and turns to Registration
 * when the server knows no id for the player; the id they set is the one DownloadSave compares
 * with the save. No command has a failure handler, so a failed one changes nothing beyond what was
 * done before sending.
 */
#include "src/online/net_cmd.h"

#include "engine/json/json_number.h"
#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/platform/settings_store.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/core/g.h"
#include "src/online/server_settings.h"
#include "src/online/xnet_client.h"

namespace {

// A number the field cannot hold (1e300 for an id) is refused, as if absent.
template <class T>
std::optional<T> ReadInt(const eng::Json& answer, const char* key) {
  // None covers both a missing key and an unusable value; only the second is logged. Callers that
  // must tell them apart test for the key first, as RegistrationCheck does.
  auto it = answer.find(key);
  if (it == answer.end()) return std::nullopt;
  std::optional<T> v = eng::JsonInteger<T>(*it);
  if (!v)
    eng::log::Warn(std::string("NetCmd> the server's \"") + key +
                   "\" is not a usable id: " + it->dump());
  return v;
}

}  // namespace

void NetCmd::RegistrationCheck() {
  eng::Json p = eng::Json::object();
  p["google_id"] = GSV::GOOGLE_ID;
  XNetClient().POST2(
      "GET_USER", p,
      [](const eng::Json& answer) {
        if (!answer.contains("user_id")) return Registration();
        // An id no player can have is refused: registering again would replace the save.
        std::optional<int64_t> uid = ReadInt<int64_t>(answer, "user_id");
        if (!uid) return;
        if (*uid == 0)
          Registration();
        else
          GSV::USER_ID = *uid;
      },
      nullptr);
}

void NetCmd::Registration() {
  // The record in memory is replaced before the request goes out, so the old one is gone whatever
  // the server answers. The answer is then applied to this new record.
  ConfDB::stat = ConfDB::NewRecord();
  ConfDB::SaveStat(true);
  eng::Json p = eng::Json::object();
  p["name"] = ConfDB::stat.player_name;
  p["google_id"] = GSV::GOOGLE_ID;
  XNetClient().POST2(
      "REGISTER", p,
      [](const eng::Json& answer) {
        // The server sends a 32-bit id; one out of that range is no id at all.
        std::optional<int32_t> uid = ReadInt<int32_t>(answer, "user_id");
        // Without a usable id the maps and the token of the answer are ignored too.
        if (!uid) return;
        ConfDB::stat.user_id = *uid;
        GSV::USER_ID = *uid;
        // Entries that do not fit a 32-bit integer are skipped, and an answer without a map list
        // leaves the record with no maps.
        std::vector<int32_t> maps;
        if (auto it = answer.find("map_list"); it != answer.end() && it->is_array())
          for (const eng::Json& v : *it)
            if (std::optional<int32_t> m = eng::JsonInteger<int32_t>(v)) maps.push_back(*m);
        ConfDB::stat.user_maps = maps;
        // The token proves this id to the server; it never goes into the log.
        if (auto t = answer.find("token"); t != answer.end() && t->is_string())
          eng::SettingsStore::Default().SetString(ServerSettings::TokenKey, t->get<std::string>());
        eng::log::Info("Registration success. UID: " + std::to_string(GSV::USER_ID));
      },
      nullptr);
  ConfDB::SaveStat(true);
}

void NetCmd::DownloadSave() {
  eng::Json p = eng::Json::object();
  int32_t version = ConfDB::stat.ver;
  // The version number means something only for the same player's save. A save of user 5 at
  // version 12 is announced as -1 when the current id is 7.
  if (ConfDB::stat.user_id != GSV::USER_ID) {
    version = -1;
    eng::log::Warn("DownloadSave> save.user_id not eq SID");
  }
  p["save_version"] = version;
  XNetClient().POST2(
      "DOWNLOAD_SAVE", p,
      [](const eng::Json& answer) {
        auto it = answer.find("save_file");
        if (it == answer.end() || it->is_null()) return;
        eng::log::Info("++++++ UPDATE SAVE");
        // Only the file is written; ConfDB::stat in memory keeps its values.
        FilesTool::SaveFile(ConfDB::SaveFileName, it->dump());
      },
      nullptr);
}

void NetCmd::UploadUserMap(int32_t map_sid, int32_t map_ver, const eng::Json& map) {
  eng::Json p = eng::Json::object();
  p["map_id"] = map_sid;
  p["ver"] = map_ver;
  p["data"] = map;
  XNetClient().POST2("UPLOAD_MAP", p, nullptr, nullptr);
}

void NetCmd::Install() { ConfDB::uploadStat = &NetCmd::UploadUserStat; }

void NetCmd::UploadUserStat() {
  eng::Json p = eng::Json::object();
  p["save_ver"] = ConfDB::stat.ver;
  // The record's text is parsed back so that it is nested in the command as JSON, not as one
  // quoted string.
  p["save"] = eng::ParseJson(eng::WriteRecord(ConfDB::stat));
  XNetClient().POST2("UPLOAD_USER_STAT", p, nullptr, nullptr);
}
