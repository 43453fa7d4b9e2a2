#pragma once
// The game server client. POST2 sends a command and delivers its JSON answer later, on the
// main thread; GET_FILE does the same for a JSON file of a version folder. No state is
// kept between requests. Along the way every failure is an error text, logged once with the
// command or file; the game's handlers run under SafeCall, so one that throws is logged too.
#include <functional>
#include <optional>
#include <string>

#include "engine/json/json.h"
#include "src/config/cache_refresh.h"
#include "src/config/files_tool.h"

using JsonHandler = std::function<void(const eng::Json&)>;
using ErrorHandler = std::function<void()>;

class IXNetClient {
public:
  virtual ~IXNetClient() = default;
  virtual void POST2(const std::string& cmd, const eng::Json& param, JsonHandler onSuccess,
                     ErrorHandler onFailure) = 0;
  virtual void GET_FILE(const std::string& prefix, const std::string& fname, JsonHandler onSuccess,
                        ErrorHandler onFailure) = 0;
};

class XNetClient : public IXNetClient {
public:
  // One outgoing command.
  struct CMsg {
    std::string cmd;
    eng::Json param;
    std::function<void(const std::string&, const eng::Json&)> onFileDone;
    JsonHandler onSuccess;
    ErrorHandler onError;
  };

  void POST2(const std::string& cmd, const eng::Json& param, JsonHandler onSuccess,
             ErrorHandler onFailure) override;
  void GET_FILE(const std::string& prefix, const std::string& fname, JsonHandler onSuccess,
                ErrorHandler onFailure) override;

#ifndef __EMSCRIPTEN__
  // A blocking fetch (none in the browser) for FilesTool::DownloadNewCache: the file's
  // bytes and ETag, or a 304 when `tag` (sent as If-None-Match) is current; nothing when no
  // answer came (the error logged as GET_FILE logs it). The refresh reads the bytes itself.
  static std::optional<FilesTool::Received> FetchFile(const std::string& prefix,
                                                      const std::string& fname,
                                                      const std::string& tag);
#endif
  // The same without blocking, for the start-up's CacheRefresh: `done` gets the answer from
  // a later Pump, or at once when the request could not start.
  static void FetchFileAsync(const std::string& prefix, const std::string& fname,
                             const std::string& tag, CacheRefresh::Done done);

  // {"cmd":..,"param":..,"uid":..,"app_ver":..} as compact text; none when a string in
  // `param` is not UTF-8.
  static std::optional<std::string> BuildEnvelope(const std::string& cmd, const eng::Json& param);
  // The envelope as a query value, and a relative file name as a path (eng::url).
  static std::string EncodeQueryValue(const std::string& text);
  static std::string EncodePath(const std::string& text);
  // Longest command URL sent as a GET; a longer envelope goes in a POST form body.
  static constexpr size_t MaxCommandUrlBytes = 1000 * 1000;
  // "http://<address>:<port>/?data=<envelope>"
  static std::string CommandUrl(const std::string& address, const std::string& envelope);
  // "http://<address>[:<port>]/<prefix>/<name>"
  static std::string FileUrl(const std::string& address, const std::string& prefix,
                             const std::string& fname);

private:
  void Send(CMsg msg);
};
