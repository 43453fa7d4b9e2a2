#include "engine/platform/http/page_address.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::http {

std::optional<PageAddress> LoadedFrom() {
#ifdef __EMSCRIPTEN__
  PageAddress a;
  // location.hostname keeps the brackets of an IPv6 address; the URL maker adds its own.
  a.host = emscripten_run_script_string("location.hostname.replace(/^\\[|\\]$/g, '')");
  a.port = emscripten_run_script_int(
      "location.port ? Number(location.port) : (location.protocol === 'https:' ? 443 : 80)");
  if (a.host.empty()) return std::nullopt;  // a page opened from a file
  return a;
#else
  return std::nullopt;
#endif
}

}  // namespace eng::http
