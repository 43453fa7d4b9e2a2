#pragma once
// The build's own HTTP transport: libcurl's natively, the browser's fetch in the web build
// (each build compiles one of them).
#include <memory>

#include "engine/platform/http.h"

namespace eng::http {

std::unique_ptr<Client> CreatePlatformClient();

}  // namespace eng::http
