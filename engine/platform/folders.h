#pragma once
// The two folders the game lives in: the writable data folder and the read-only package
// folder beside the program.
#include <string>

namespace eng::Folders {

// The folder the program set (its per-user folder, or --data-dir); until it sets one, a
// folder named after the program in the system's temporary folder.
const std::string& DataDir();
void SetDataDir(const std::string& dir);
// "package" beside the program unless set (--package-dir).
const std::string& PackageDir();
void SetPackageDir(const std::string& dir);

}  // namespace eng::Folders
