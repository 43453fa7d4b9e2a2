#pragma once
// What a browser tab can open for a URI the game asks for. A store link ("market://details?id=
// PKG", the Android store's scheme) has no meaning in a browser: its page on the store's web
// site is opened instead. Web and mail links pass as they are; anything else (script or data
// URIs, unknown schemes) gives an empty string, so nothing is opened.
#include <string>

namespace eng {

std::string BrowserUri(const std::string& uri);

}  // namespace eng
