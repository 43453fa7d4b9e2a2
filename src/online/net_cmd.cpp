#include "src/online/net_cmd.h"

#include "engine/json/record.h"
#include "engine/log/log.h"
#include "engine/platform/settings_store.h"
#include "src/config/conf_db.h"
#include "src/config/files_tool.h"
#include "src/core/g.h"
#include "src/online/server_settings.h"
#include "src/online/xnet_client.h"

namespace {

int64_t ReadInt(const eng::Json& answer, const char* key) {
  auto it = answer.find(key);
  if (it == answer.end() || !it->is_number()) return 0;
  return it->is_number_float() ? static_cast<int64_t>(it->get<double>()) : it->get<int64_t>();
}

}  // namespace

void NetCmd::RegistrationCheck() {
  eng::Json p = eng::Json::object();
  p["google_id"] = GSV::GOOGLE_ID;
  XNetClient().POST2(
      "GET_USER", p,
      [](const eng::Json& answer) {
        int64_t uid = ReadInt(answer, "user_id");
        if (uid == 0)
          Registration();
        else
          GSV::USER_ID = uid;
      },
      nullptr);
}

void NetCmd::Registration() {
  UserStatInfo fresh;
  fresh.app_version = GSV::APP_VER;
  fresh.player_name = GSV::GOOGLE_DISPLAY_NAME;
  ConfDB::stat = fresh;
  ConfDB::SaveStat(true);
  eng::Json p = eng::Json::object();
  p["name"] = ConfDB::stat.player_name;
  p["google_id"] = GSV::GOOGLE_ID;
  XNetClient().POST2(
      "REGISTER", p,
      [](const eng::Json& answer) {
        // The server sends a 32-bit id.
        int64_t uid = static_cast<int32_t>(ReadInt(answer, "user_id"));
        ConfDB::stat.user_id = uid;
        GSV::USER_ID = uid;
        std::vector<int32_t> maps;
        if (auto it = answer.find("map_list"); it != answer.end() && it->is_array())
          for (const eng::Json& v : *it)
            if (v.is_number()) maps.push_back(static_cast<int32_t>(v.get<double>()));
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
        FilesTool::SaveFile("save_file.json", it->dump());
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

void NetCmd::UploadUserStat() {
  eng::Json p = eng::Json::object();
  p["save_ver"] = ConfDB::stat.ver;
  p["save"] = eng::ParseJson(eng::WriteRecord(ConfDB::stat));
  XNetClient().POST2("UPLOAD_USER_STAT", p, nullptr, nullptr);
}
