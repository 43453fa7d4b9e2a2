// Every test and benchmark program talks HTTP through libcurl, as the game does (the game
// installs it in RunGame). Linked into each program as an object, so it runs before main.
#include "engine/platform/http.h"
#include "engine/platform/http/curl_client.h"

namespace {

const bool installed = [] {
  eng::http::Install(eng::http::CreateCurlClient());
  return true;
}();

}  // namespace
