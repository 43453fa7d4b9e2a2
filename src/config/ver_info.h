#pragma once
// Version of the configuration set and the start screen's greeting, "ver.json".
#include <cstdint>
#include <string>
#include <vector>

struct VerInfo {
  int32_t config_version = 0;
  std::string msg;
  std::vector<std::string> files;

  static void Fields(auto& self, auto& f) {
    f("config_version", self.config_version);
    f("msg", self.msg);
    f("files", self.files);
  }
};
