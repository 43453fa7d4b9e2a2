#pragma once
// The HTTP transport on libcurl. Blocking requests share one handle, so consecutive requests
// to one server reuse its connection (keep-alive); asynchronous ones run on one multi handle
// that Pump advances. No threads of our own.
#include <memory>

#include "engine/platform/http.h"

namespace eng::http {

std::unique_ptr<Client> CreateCurlClient();

}  // namespace eng::http
