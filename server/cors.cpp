#include "server/cors.h"

#include <algorithm>

namespace srv {
namespace {

constexpr const char* AllowedMethods = "GET, POST, HEAD";
constexpr const char* AllowedHeaders = "Authorization, Content-Type, If-None-Match";
// Preflights are cached by the browser for this long, so a page does not pay one per request.
constexpr const char* PreflightSeconds = "600";

}  // namespace

Cors::Cors(std::vector<std::string> origins) : origins_(std::move(origins)) {}

bool Cors::Allowed(std::string_view origin) const {
  return !origin.empty() && std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

Reply Cors::Answer(const RequestView& request,
                   const std::function<Reply(const RequestView&)>& handler) const {
  bool allowed = Allowed(request.origin);
  Reply r;
  if (request.method == "OPTIONS" && !request.origin.empty() && !request.preflightMethod.empty()) {
    if (!allowed) return ErrorReply(403, "origin not allowed", "preflight");
    r.status = 204;
    r.logWhat = "preflight";
    r.fields = {{"Access-Control-Allow-Methods", AllowedMethods},
                {"Access-Control-Allow-Headers", AllowedHeaders},
                {"Access-Control-Max-Age", PreflightSeconds}};
  } else {
    r = handler(request);
    // The page reads the ETag to ask with If-None-Match next time.
    if (allowed) r.fields.emplace_back("Access-Control-Expose-Headers", "ETag");
  }
  if (allowed) r.fields.emplace_back("Access-Control-Allow-Origin", std::string(request.origin));
  // The answer differs by origin once any is allowed: a shared cache must keep them apart.
  if (!origins_.empty()) {
    auto vary = std::find_if(r.fields.begin(), r.fields.end(),
                             [](const auto& field) { return field.first == "Vary"; });
    if (vary == r.fields.end())
      r.fields.emplace_back("Vary", "Origin");
    else
      vary->second += ", Origin";
  }
  return r;
}

}  // namespace srv
