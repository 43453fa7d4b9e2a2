#pragma once
// Cross-origin access for the web build's page: only the origins named on the command line
// may read the answers of either port or send the headers a preflight has to allow first
// (Authorization, If-None-Match). Every other origin gets no CORS header, so its page cannot
// read an answer.
#include <functional>
#include <string>
#include <vector>

#include "server/reply.h"

namespace srv {

class Cors {
public:
  explicit Cors(std::vector<std::string> origins);

  // A preflight (OPTIONS with Origin and Access-Control-Request-Method) is answered here: 204
  // with what may be sent for an allowed origin, 403 without CORS headers for another. Any
  // other request goes to `handler`, and its answer carries the origin when it is allowed.
  Reply Answer(const RequestView& request,
               const std::function<Reply(const RequestView&)>& handler) const;

private:
  bool Allowed(std::string_view origin) const;
  std::vector<std::string> origins_;
};

}  // namespace srv
