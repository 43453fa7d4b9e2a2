#pragma once
// The file port: GET /<version>/<name> answers <content>/<version>/<name> as JSON, with an
// ETag; a request whose If-None-Match names the file's tag gets 304 and no body. With a web
// folder, a path that names no such file is looked up there instead ("/" is its index.html),
// with the content type of its extension; a page that asks for gzip gets a "<name>.gz" lying
// beside the file. With versions in a shared store, a version published there is answered
// from it, and the content folder serves only the others.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/reply.h"

namespace srv {

class StoredVersions;

// A request path made safe: "version/name/parts", each part a plain name (no "", ".", ".."
// or leading dot, no NUL or backslash), at least a version and a file name. None otherwise.
std::optional<std::string> NormaliseFilePath(std::string_view decodedPath);
// The same rules for a web folder's file: one part is enough; "/" is "index.html".
std::optional<std::string> NormaliseWebPath(std::string_view decodedPath);
// The content type of a web folder's file, by its extension.
const char* WebContentType(std::string_view name);
// Whether If-None-Match names the tag: "*" or a list of tags, weak ones ("W/...") compared
// as strong.
bool MatchesAnyTag(std::string_view header, std::string_view tag);

class FileServer {
public:
  // The content folder is opened once: versions are swapped inside it, never the folder.
  // `stored`, when given, must outlive the server; it is asked before the content folder.
  explicit FileServer(std::filesystem::path content, std::filesystem::path web = {},
                      StoredVersions* stored = nullptr);
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  Reply Handle(const RequestView& request);

private:
  Reply WebFile(const RequestView& request, std::string_view decodedPath);

  std::filesystem::path content_;
  int contentFd_ = -1;
  std::filesystem::path web_;
  int webFd_ = -1;
  StoredVersions* stored_ = nullptr;
};

}  // namespace srv
