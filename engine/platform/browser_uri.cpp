/*
 * Matches the start of a URI against a short list of prefixes, rebuilding a store link with its
 * query kept whole and returning the other accepted ones unchanged.
 */
#include "engine/platform/browser_uri.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace eng {
namespace {

constexpr std::string_view StoreDetails = "market://details?";
constexpr std::string_view StoreDetailsPage = "https://play.google.com/store/apps/details?";

// Scheme names are case-insensitive.
bool HasScheme(const std::string& uri, std::string_view scheme) {
  return uri.size() > scheme.size() &&
         std::equal(scheme.begin(), scheme.end(), uri.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::string BrowserUri(const std::string& uri) {
  if (HasScheme(uri, StoreDetails))
    return std::string(StoreDetailsPage) + uri.substr(StoreDetails.size());
  for (std::string_view scheme : {"https://", "http://", "mailto:"})
    if (HasScheme(uri, scheme)) return uri;
  return {};
}

}  // namespace eng
