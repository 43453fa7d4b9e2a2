#include "support/shipped_package.h"

#include <fstream>
#include <sstream>

namespace testsupport {

const std::string& ShippedDir() {
  static const std::string dir = std::string(MONOWHEEL_BUILD_DIR) + "/bin/package/";
  return dir;
}

std::string ReadShipped(const std::string& name) {
  std::ifstream in(ShippedDir() + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace testsupport
