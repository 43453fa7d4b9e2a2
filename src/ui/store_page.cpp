#include "src/ui/store_page.h"

#include "engine/platform/uri_opener.h"

namespace StorePage {

std::string Uri() { return std::string("market://details?id=") + MONOWHEEL_STORE_PACKAGE; }

// The platform's opener writes the one line of a page it cannot open.
void Open() { eng::UriOpener::Current().Open(Uri()); }

}  // namespace StorePage
