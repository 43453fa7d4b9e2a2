/*
 * Talks to the game server over HTTP, in two ways. A command is wrapped in a JSON envelope with
 * the user id and app version, then sent as a GET or, when too long, as a form POST; its answer is
 * parsed as JSON. A file is fetched by its path, either parsed for a handler or returned raw with
 * its tag for the cache refresh. Each request resolves the host first, and failures to resolve, to
 * start or to transfer are logged and reported along the same path.
 */
#include "src/online/xnet_client.h"

#include <memory>

#include "engine/log/log.h"
#include "engine/log/safe_call.h"
#include "engine/platform/http.h"
#include "engine/platform/settings_store.h"
#include "engine/url/percent_encoding.h"
#include "src/core/g.h"
#include "src/online/server_settings.h"

namespace {

// A command as it goes out: a GET of the URL, or a POST of the form to it.
struct CommandRequest {
  std::string url;
  std::string form;  // empty: a GET
};

// None means that nothing can be sent, and `error` then holds the reason for Send to report.
std::optional<CommandRequest> MakeCommandRequest(const std::string& cmd, const eng::Json& param,
                                                 std::string& error) {
  std::optional<std::string> envelope = XNetClient::BuildEnvelope(cmd, param);
  if (!envelope) {
    error = "the command's parameters hold text that is not UTF-8";
    return std::nullopt;
  }
  std::string address = eng::http::ResolveFirst(ServerSettings::host, error);
  if (address.empty()) return std::nullopt;
  // The size test below needs the encoded URL, because encoding lengthens the text: a percent sign
  // becomes the three bytes %25.
  CommandRequest request{XNetClient::CommandUrl(address, *envelope), {}};
  // libcurl refuses request lines past 1 MiB, and a big level is longer: such an envelope
  // goes as the same "data" parameter in a form body, which the server also takes.
  if (request.url.size() > XNetClient::MaxCommandUrlBytes) {
    // Cuts the URL back to the slash after the port, which leaves the address the form is posted
    // to. The form being non-empty is what makes Send choose a POST.
    request.url.resize(request.url.find("?data="));
    request.form = "data=" + XNetClient::EncodeQueryValue(*envelope);
  }
  return request;
}

#ifndef __EMSCRIPTEN__
// The file's answer, or none and `error`; blocking.
std::optional<eng::http::Response> FetchAnswer(const std::string& prefix, const std::string& fname,
                                               const std::vector<std::string>& headers,
                                               std::string& error) {
  std::string address = eng::http::ResolveFirst(ServerSettings::host, error);
  if (address.empty()) return std::nullopt;
  std::string url = XNetClient::FileUrl(address, prefix, fname);
  eng::http::Response r = eng::http::Get(url, headers);
  if (!r.ok) {
    // The URL is added for transfer errors only; when the host does not resolve there is no URL
    // yet.
    error = r.error + " (" + url + ")";
    return std::nullopt;
  }
  return r;
}
#endif

// The refresh's view of a file's answer.
FilesTool::Received Received(eng::http::Response r) {
  // Status 304 means the caller's copy is still current. Without an ETag the tag is empty, and a
  // fetch given an empty tag sends no If-None-Match.
  auto etag = r.headers.find("etag");
  return FilesTool::Received{r.status == 304, std::move(r.body),
                             etag == r.headers.end() ? std::string() : etag->second};
}

void LogFileError(const std::string& fname, const std::string& error) {
  eng::log::Error("XNetClient.GET_FILE [ " + fname + " ]. " + error);
}

}  // namespace

std::optional<std::string> XNetClient::BuildEnvelope(const std::string& cmd,
                                                     const eng::Json& param) {
  // The template fixes the key order.
  eng::Json env = eng::ParseJson("{cmd:none, param:{},uid:0,app_ver:0}");
  env["cmd"] = cmd;
  env["param"] = param;
  // Read when the command is built, so one sent before the answer to "REGISTER" still carries the
  // earlier id.
  env["uid"] = GSV::USER_ID;
  env["app_ver"] = GSV::APP_VER;
  return eng::CompactJson(env);
}

std::string XNetClient::EncodeQueryValue(const std::string& text) {
  return eng::url::PercentEncode(text, eng::url::Part::QueryValue);
}

std::string XNetClient::EncodePath(const std::string& text) {
  return eng::url::PercentEncode(text, eng::url::Part::Path);
}

std::string XNetClient::CommandUrl(const std::string& address, const std::string& envelope) {
  return "http://" + eng::http::UrlHost(address) + ":" +
         std::to_string(ServerSettings::commandPort) + "/?data=" + EncodeQueryValue(envelope);
}

std::string XNetClient::FileUrl(const std::string& address, const std::string& prefix,
                                const std::string& fname) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely on "literal" + string chains here.
  std::string url = "http://";
  url += eng::http::UrlHost(address);
  // Port 80 is the default of HTTP and is left out; a file port of 8080 would add ":8080" after
  // the host.
  if (ServerSettings::filePort != 80) {
    url += ':';
    url += std::to_string(ServerSettings::filePort);
  }
  url += '/';
  url += EncodePath(prefix);
  url += '/';
  url += EncodePath(fname);
  return url;
}

void XNetClient::POST2(const std::string& cmd, const eng::Json& param, JsonHandler onSuccess,
                       ErrorHandler onFailure) {
  Send(CMsg{cmd, param, nullptr, std::move(onSuccess), std::move(onFailure)});
}

void XNetClient::Send(CMsg msg) {
  // The answer can arrive after Send has returned, so the message is shared: the lambdas below
  // hold copies of the pointer and keep the command name and handlers alive until the last of them
  // is gone.
  auto m = std::make_shared<CMsg>(std::move(msg));
  auto line = [m](std::string_view error) {
    return "NET.POST [ " + m->cmd + " ]. " + std::string(error);
  };
  // Every failure of a command passes through here. It may run before Send returns, when the
  // request cannot be built or started, so callers must be ready for onError during the call
  // itself.
  auto fail = [m, line](const std::string& error) {
    eng::log::Warn(line(error));
    if (m->onError) eng::SafeCallLine(line, m->onError);
  };
  std::string error;
  std::optional<CommandRequest> request = MakeCommandRequest(m->cmd, m->param, error);
  if (!request) return fail(error);
  auto done = [m, line, fail](const eng::http::Response& r) {
    if (!r.ok) return fail(r.error);
    // Without a success handler the body is not parsed, so an upload answered with something other
    // than JSON does not count as failed.
    if (!m->onSuccess) return;
    std::string parseError;
    std::optional<eng::Json> answer = eng::TryParseJson(r.body, parseError);
    if (!answer) return fail("answer is not JSON: " + parseError);
    // A handler that throws is contained here but does not lead to onError, unlike in GET_FILE.
    eng::SafeCallLine(line, [&] { m->onSuccess(*answer); });
  };
  std::vector<std::string> headers;
  // Looked up for each command, so a token stored by Registration is used from the next command
  // on. Without one the header is left out.
  if (std::string token = eng::SettingsStore::Default().GetString(ServerSettings::TokenKey);
      !token.empty())
    headers.push_back("Authorization: Bearer " + token);
  bool started = request->form.empty()
                     ? eng::http::GetAsync(request->url, done, error, headers)
                     : eng::http::PostAsync(request->url, request->form, done, error, headers);
  if (!started) fail(error);
}

void XNetClient::GET_FILE(const std::string& prefix, const std::string& fname,
                          JsonHandler onSuccess, ErrorHandler onFailure) {
  auto line = [fname](std::string_view error) {
    return "XNetClient.GET_FILE [ " + fname + " ]. " + std::string(error);
  };
  // Every outcome ends here. A missing root is logged and goes to onFailure; a parsed one goes to
  // onSuccess, and counts as handled when there is no such handler.
  auto handle = [line, onSuccess, onFailure](const std::optional<eng::Json>& root,
                                             const std::string& error) {
    if (!root) eng::log::Error(line(error));
    // A handler that throws counts as a failure too.
    bool handled = root && (!onSuccess || eng::SafeCallLine(line, [&] { onSuccess(*root); }));
    if (!handled && onFailure) eng::SafeCallLine(line, onFailure);
  };
  std::string error;
  std::string address = eng::http::ResolveFirst(ServerSettings::host, error);
  if (address.empty()) return handle(std::nullopt, error);
  std::string url = FileUrl(address, prefix, fname);
  auto done = [handle, url](const eng::http::Response& r) {
    if (!r.ok) return handle(std::nullopt, r.error + " (" + url + ")");
    std::string parseError;
    std::optional<eng::Json> root = eng::TryParseJson(r.body, parseError);
    // The error text matters only when root is empty, so it can be passed on without a test.
    handle(root, parseError);
  };
  // Only commands carry the token; file requests are sent without it.
  if (!eng::http::GetAsync(url, done, error)) handle(std::nullopt, error + " (" + url + ")");
}

#ifndef __EMSCRIPTEN__
// Blocks until the answer is there. None stands for a failure, already logged; an unchanged file
// is a result of its own, marked as such by Received.
std::optional<FilesTool::Received> XNetClient::FetchFile(const std::string& prefix,
                                                         const std::string& fname,
                                                         const std::string& tag) {
  std::string error;
  std::vector<std::string> headers;
  // With the tag of the cached copy the server can answer 304 and leave out the body.
  if (!tag.empty()) headers.push_back("If-None-Match: " + tag);
  std::optional<eng::http::Response> r = FetchAnswer(prefix, fname, headers, error);
  if (!r) {
    LogFileError(fname, error);
    return std::nullopt;
  }
  return Received(std::move(*r));
}
#endif

// The non-blocking counterpart of FetchFile, with the same results handed to done. When the host
// does not resolve or the request cannot start, done runs before this returns.
void XNetClient::FetchFileAsync(const std::string& prefix, const std::string& fname,
                                const std::string& tag, CacheRefresh::Done done) {
  std::string error;
  std::string address = eng::http::ResolveFirst(ServerSettings::host, error);
  if (address.empty()) {
    LogFileError(fname, error);
    return done(std::nullopt);
  }
  std::string url = FileUrl(address, prefix, fname);
  std::vector<std::string> headers;
  if (!tag.empty()) headers.push_back("If-None-Match: " + tag);
  auto answered = [done, fname, url](const eng::http::Response& r) {
    if (!r.ok) {
      LogFileError(fname, r.error + " (" + url + ")");
      return done(std::nullopt);
    }
    // The response is const here, so a copy is made whose body Received can move out.
    done(Received(eng::http::Response(r)));
  };
  if (!eng::http::GetAsync(url, answered, error, headers)) {
    LogFileError(fname, error + " (" + url + ")");
    done(std::nullopt);
  }
}
