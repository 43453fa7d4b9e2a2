#pragma once
// The game's page in the store: the version gate's download button and the menu's rate
// button both open it.
#include <string>

namespace StorePage {

// "market://details?id=" and the store package id of the build.
std::string Uri();
// Asks the platform to open the page; where it cannot, its opener logs one line.
void Open();

}  // namespace StorePage
