#pragma once
// The two folders the game lives in: the writable data folder and the read-only package
// folder beside the program.
#include <string>

namespace eng::Folders {

// SDL's pref path for the game unless set (--data-dir).
const std::string& DataDir();
void SetDataDir(const std::string& dir);
// "package" beside the program unless set (--package-dir, or $MONOWHEEL_PACKAGE_DIR).
const std::string& PackageDir();
void SetPackageDir(const std::string& dir);

}  // namespace eng::Folders
