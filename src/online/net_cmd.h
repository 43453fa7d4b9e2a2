#pragma once
// The commands the game sends to its server: account look-up and registration, save
// download, level upload and statistics upload. Answers are applied on the main thread.
#include <cstdint>

#include "engine/json/json.h"

class NetCmd {
public:
  // Makes ConfDB::SaveStat(true) upload the record (UploadUserStat); where the online
  // services start.
  static void Install();
  // "GET_USER": a user id of 0 starts Registration, any other becomes GSV.USER_ID.
  static void RegistrationCheck();
  // A fresh save record, written twice around "REGISTER"; the answer sets the ids.
  static void Registration();
  // "DOWNLOAD_SAVE": a "save_file" in the answer replaces the file (read at next start).
  static void DownloadSave();
  static void DownloadUserMaps() {}
  static void UploadUserMap(int32_t map_sid, int32_t map_ver, const eng::Json& map);
  static void UploadUserStat();
};
