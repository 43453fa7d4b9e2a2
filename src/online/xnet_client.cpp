#include "src/online/xnet_client.h"

#include <exception>
#include <memory>

#include "engine/log/log.h"
#include "engine/platform/http.h"
#include "engine/platform/settings_store.h"
#include "engine/url/percent_encoding.h"
#include "src/core/g.h"
#include "src/online/server_settings.h"

namespace {

std::string ServerAddress() {
  std::string error;
  std::string address = eng::http::ResolveFirst(ServerSettings::host, error);
  if (address.empty()) throw std::runtime_error(error);
  return address;
}

}  // namespace

std::string XNetClient::BuildEnvelope(const std::string& cmd, const eng::Json& param) {
  // The template fixes the key order.
  eng::Json env = eng::ParseJson("{cmd:none, param:{},uid:0,app_ver:0}");
  env["cmd"] = cmd;
  env["param"] = param;
  env["uid"] = GSV::USER_ID;
  env["app_ver"] = GSV::APP_VER;
  return env.dump();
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
  auto m = std::make_shared<CMsg>(std::move(msg));
  auto fail = [m](const std::string& error) {
    eng::log::Warn("NET.POST [ " + m->cmd + " ]. " + error);
    if (m->onError) m->onError();
  };
  std::string url;
  std::string form;
  try {
    std::string envelope = BuildEnvelope(m->cmd, m->param);
    std::string address = ServerAddress();
    url = CommandUrl(address, envelope);
    // libcurl refuses request lines past 1 MiB, and a big level is longer: such an envelope
    // goes as the same "data" parameter in a form body, which the server also takes.
    if (url.size() > MaxCommandUrlBytes) {
      url = url.substr(0, url.find("?data="));
      form = "data=" + EncodeQueryValue(envelope);
    }
  } catch (const std::exception& e) {
    fail(e.what());
    return;
  }
  auto done = [m, fail](const eng::http::Response& r) {
    if (!r.ok) {
      fail(r.error);
      return;
    }
    if (!m->onSuccess) return;
    eng::Json answer;
    try {
      answer = eng::ParseJson(r.body);
    } catch (const std::exception& e) {
      fail(std::string("answer is not JSON: ") + e.what());
      return;
    }
    try {
      m->onSuccess(answer);
    } catch (const std::exception& e) {
      eng::log::Error("NET.POST [ " + m->cmd + " ]. " + e.what());
    }
  };
  std::vector<std::string> headers;
  if (std::string token = eng::SettingsStore::Default().GetString(ServerSettings::TokenKey);
      !token.empty())
    headers.push_back("Authorization: Bearer " + token);
  std::string error;
  bool started = form.empty() ? eng::http::GetAsync(url, done, error, headers)
                              : eng::http::PostAsync(url, form, done, error, headers);
  if (!started) fail(error);
}

void XNetClient::GET_FILE(const std::string& prefix, const std::string& fname,
                          JsonHandler onSuccess, ErrorHandler onFailure) {
  try {
    std::string url = FileUrl(ServerAddress(), prefix, fname);
    eng::http::Response r = eng::http::Get(url);
    if (!r.ok) throw std::runtime_error(r.error + " (" + url + ")");
    eng::Json root = eng::ParseJson(r.body);
    if (onSuccess) onSuccess(root);
  } catch (const std::exception& e) {
    eng::log::Error("XNetClient.GET_FILE [ " + fname + " ]. " + e.what());
    if (onFailure) onFailure();
  }
}

std::optional<eng::Json> XNetClient::FetchFile(const std::string& prefix,
                                               const std::string& fname) {
  std::optional<eng::Json> got;
  XNetClient().GET_FILE(
      prefix, fname, [&](const eng::Json& root) { got = root; }, nullptr);
  return got;
}
