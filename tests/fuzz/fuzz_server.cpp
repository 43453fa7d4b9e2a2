// The server's command port without the network: the data parameter of a command, sent as
// a GET query and as a POST form, to the envelope reader and the command handlers on a fresh
// in-memory database where player 1 is registered and its token is sent. Every answer must
// be one JSON object, {"error": text} exactly when the status is not 200, with a status the
// commands answer (never 500); and whatever save is stored must come back as JSON.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "fuzz_support.h"
#include "server/command_handlers.h"

namespace {

using Json = nlohmann::json;

// With no quota in reach, a command is answered, refused as bad, refused without its token,
// or refused as a level too large.
const std::set<int> Statuses = {200, 400, 403, 413};

Json CheckedAnswer(const srv::Reply& r) {
  fuzz::Require(Statuses.count(r.status) > 0, "the status is one the commands answer");
  Json body = Json::parse(r.body, nullptr, false);
  fuzz::Require(!body.is_discarded() && body.is_object(), "the answer is a JSON object");
  const bool error = body.contains("error");
  fuzz::Require(error == (r.status != 200), "an error answer has a status that says so");
  if (error) fuzz::Require(body.size() == 1 && body["error"].is_string(), "an error is one text");
  return body;
}

srv::Reply Send(srv::CommandHandlers& handlers, const std::string& data, bool post,
                const std::string& token) {
  std::string target = post ? "/" : "/?data=" + data;
  std::string body = post ? "data=" + data : "";
  std::string authorization = token.empty() ? "" : "Bearer " + token;
  srv::RequestView request{post ? "POST" : "GET", target, authorization, body, "127.0.0.1"};
  return handlers.Handle(request);
}

void Run(std::string_view input) {
  srv::StorePool storage(":memory:");
  // No rate limit or quota in the way: every input reaches the handlers.
  srv::UploadLimits limits;
  limits.addressBytesPerHour = limits.playerBytesPerHour = int64_t{1} << 40;
  srv::CommandHandlers handlers(storage, {1e9, 1e9}, limits);

  srv::Reply reg = Send(handlers,
                        R"({"cmd":"REGISTER","uid":0,"app_ver":550,)"
                        R"("param":{"name":"fuzz","google_id":"fuzz"}})",
                        false, "");
  Json player = CheckedAnswer(reg);
  fuzz::Require(player["user_id"] == 1, "the first player is number 1");
  const std::string token = player["token"].get<std::string>();

  const std::string data(input);
  for (bool post : {false, true}) CheckedAnswer(Send(handlers, data, post, token));

  Json saved = CheckedAnswer(
      Send(handlers, R"({"cmd":"DOWNLOAD_SAVE","uid":1,"app_ver":550,"param":{"save_version":-1}})",
           false, token));
  fuzz::Require(saved.contains("save_file"), "a save download names the save");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A thread of its own: the pool's per-thread connection goes with it.
  std::thread worker(Run, fuzz::Text(data, size));
  worker.join();
  return 0;
}
