#pragma once
// What a handler sees of a request and what it answers; the HTTP front does the rest.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace srv {

struct RequestView {
  std::string_view method;
  std::string_view target;
  std::string_view authorization;  // the Authorization header, may be empty
  std::string_view body;
  std::string client;                     // the peer's address
  std::string_view ifNoneMatch = {};      // the If-None-Match header, may be empty
  std::string_view origin = {};           // the Origin header of a page's request, may be empty
  std::string_view preflightMethod = {};  // Access-Control-Request-Method, may be empty
  std::string_view acceptEncoding = {};   // the Accept-Encoding header, may be empty
};

struct Reply {
  int status = 200;
  std::string body;
  std::string logWhat;  // what the access log names: a command or a file path, never a secret
  int retryAfterSeconds = 0;
  const char* allow = nullptr;  // the methods, with a 405
  std::string etag;             // the ETag header, when not empty
  bool headOnly = false;
  std::string contentType;  // empty: JSON, or plain text for a 1xx-3xx without a body
  std::vector<std::pair<std::string, std::string>> fields;  // further header fields
};

// {"error": text} with the given status.
Reply ErrorReply(int status, std::string_view text, std::string logWhat = "-");

}  // namespace srv
