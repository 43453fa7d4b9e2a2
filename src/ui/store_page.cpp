#include "src/ui/store_page.h"

#include "engine/log/log.h"
#include "engine/platform/uri_opener.h"

namespace StorePage {

std::string Uri() { return std::string("market://details?id=") + MONOWHEEL_STORE_PACKAGE; }

void Open() {
  const std::string uri = Uri();
  if (!eng::UriOpener::Current().Open(uri))
    eng::log::Warn("StorePage> cannot open the store page " + uri);
}

}  // namespace StorePage
