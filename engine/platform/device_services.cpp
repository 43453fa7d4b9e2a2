/*
 * Holds the process's haptics and URI services in function-local statics that start out as null
 * implementations. Install swaps in a replacement, or a fresh null one when given null, so Current
 * has an object to return. Installing destroys the previous service, so references from Current
 * must not be kept across it.
 */
#include <memory>

#include "engine/log/log.h"
#include "engine/platform/haptics.h"
#include "engine/platform/uri_opener.h"

namespace eng {
namespace {

std::unique_ptr<Haptics>& HapticsSlot() {
  static std::unique_ptr<Haptics> h = std::make_unique<NullHaptics>();
  return h;
}

std::unique_ptr<UriOpener>& UriSlot() {
  static std::unique_ptr<UriOpener> u = std::make_unique<NullUriOpener>();
  return u;
}

}  // namespace

Haptics& Haptics::Current() { return *HapticsSlot(); }
void Haptics::Install(std::unique_ptr<Haptics> h) {
  HapticsSlot() = h ? std::move(h) : std::make_unique<NullHaptics>();
}

UriOpener& UriOpener::Current() { return *UriSlot(); }
void UriOpener::Install(std::unique_ptr<UriOpener> u) {
  UriSlot() = u ? std::move(u) : std::make_unique<NullUriOpener>();
}
bool NullUriOpener::Open(const std::string& uri) {
  log::Info("Platform> open " + uri + " (no system handler in this run)");
  opened.push_back(uri);
  // False tells the caller that nothing was opened; the URI is still recorded.
  return false;
}

}  // namespace eng
