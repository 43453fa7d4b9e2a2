#pragma once
// The file port: GET /<version>/<name> answers <content>/<version>/<name> as JSON, with an
// ETag; a request whose If-None-Match names the file's tag gets 304 and no body.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/reply.h"

namespace srv {

// A request path made safe: "version/name/parts", each part a plain name (no "", ".", ".."
// or leading dot, no NUL or backslash), at least a version and a file name. None otherwise.
std::optional<std::string> NormaliseFilePath(std::string_view decodedPath);

class FileServer {
public:
  // The content folder is opened once: versions are swapped inside it, never the folder.
  explicit FileServer(std::filesystem::path content);
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  Reply Handle(const RequestView& request);

private:
  std::filesystem::path content_;
  int contentFd_ = -1;
};

}  // namespace srv
