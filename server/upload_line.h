#pragma once
// Which requests may be long: only a level upload needs more than a few kilobytes.
#include <string_view>

namespace srv {

// Whether the first bytes of a request, or of its form body, are those of an "UPLOAD_MAP":
// "GET /?data=" (or "data=" for a body), then an envelope that starts {"cmd":"UPLOAD_MAP",
// as the game's client writes it (escaped or not, JSON spaces allowed).
bool StartsAsUpload(std::string_view start);

}  // namespace srv
