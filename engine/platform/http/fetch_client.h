#pragma once
// The HTTP transport of the web build, on emscripten_fetch (the browser's XMLHttpRequest):
// asynchronous requests only, their answers queued by the browser's callbacks and handed on
// from Pump, on the main thread, as libcurl's are. Nothing here blocks.
#include <memory>

#include "engine/platform/http.h"

namespace eng::http {

std::unique_ptr<Client> CreateFetchClient();

}  // namespace eng::http
