// Requests an attacker would send to the HTTP front, each with the answer it must get; the
// server lives through all of them and keeps serving, other connections included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/upload_line.h"
#include "server_harness.h"

namespace {

using namespace srvtest;
using Json = nlohmann::ordered_json;

// Requests are built here in layers: a command becomes a JSON envelope, the envelope an escaped
// target, and the target raw HTTP bytes, so that malformed or oversized ones can be sent as they
// are. A table pairs such requests with the status each must get, and one test sends them in order
// to a single server process while an earlier connection stays open. The other tests cover the
// go-ahead before a body, the connection cap, and the prefix check that decides which requests may
// be long. In the tests that start a server, its folder is declared first, so the server object is
// destroyed before the folder.
std::string Envelope(const std::string& cmd, Json param) {
  return Json{{"cmd", cmd}, {"param", std::move(param)}, {"uid", 0}, {"app_ver", 550}}.dump();
}

std::string GetUserTarget(const std::string& googleId = "g") {
  return CommandTarget(Envelope("GET_USER", {{"google_id", googleId}}));
}

// A level with `items` coins, as the editor writes it.
std::string UploadEnvelope(int items) {
  Json coins = Json::array();
  // The first number cycles through -3..3: i = 0 gives -3, i = 6 gives 3, and i = 7 starts again
  // at -3.
  for (int i = 0; i < items; ++i) coins.push_back({i % 7 - 3, i});
  return Envelope("UPLOAD_MAP",
                  {{"map_id", 1}, {"ver", 1}, {"data", {{"objects", {{"coin_a", coins}}}}}});
}

// Extra headers must be whole lines ending in CRLF, because the blank line that closes the header
// block is appended straight after them.
std::string GetRequest(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n" + headers + "\r\n";
}

// Content-Length is taken from the form itself, so a refusal is about its size or content and not
// a mismatch in framing.
std::string PostForm(const std::string& form, const std::string& headers = "") {
  return "POST / HTTP/1.1\r\nHost: a\r\nConnection: close\r\nContent-Length: " +
         std::to_string(form.size()) + "\r\n" + headers + "\r\n" + form;
}

// Sends the body as one chunk followed by the empty chunk that ends it. The size is in hex, so
// 40000 bytes are announced as 9c40. With no Content-Length, the total is not known from the
// headers.
std::string Chunked(const std::string& body) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx", body.size());
  return "POST / HTTP/1.1\r\nHost: a\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n" +
         std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
}

// Names a port symbolically, since the real numbers exist only once a server is running.
enum class To { Commands, Files };

struct Attack {
  const char* what;
  To port;
  std::string request;
  int status;
};

// Beast keeps a header name or value in 16 bits and throws past it.
const std::string FieldPastBeast(65534, 'x');
// Past the 32 KiB every request but an upload may have.
const std::string LongName(40000, 'n');

// Builds the table when called. The two requests that must succeed stand last, so they also show
// that uploads still work after all the refusals.
std::vector<Attack> Attacks() {
  std::string upload = CommandTarget(UploadEnvelope(4000));
  std::string bigUpload = CommandTarget(UploadEnvelope(120000));
  // These two checks guard the table itself: if the encoding became more compact, the rows below
  // could slip under the limits they are meant to cross.
  EXPECT_GT(upload.size(), 40000u);
  EXPECT_GT(bigUpload.size(), 1536u * 1024);
  // Everything after the first '=' is the already escaped envelope, so the same payload can be
  // sent as a form body.
  std::string uploadForm = "data=" + upload.substr(upload.find('=') + 1);
  std::string bigUploadForm = "data=" + bigUpload.substr(bigUpload.find('=') + 1);
  std::string longGetUser = GetUserTarget(LongName);
  std::string longGetUserForm = "data=" + longGetUser.substr(longGetUser.find('=') + 1);
  return {
      {"a header value Beast cannot hold", To::Commands,
       GetRequest(GetUserTarget(), "X-Pad: " + FieldPastBeast + "\r\n"), 431},
      {"the same on the file port", To::Files,
       GetRequest("/550/a.json", "X-Pad: " + FieldPastBeast + "\r\n"), 431},
      {"a header name Beast cannot hold", To::Commands,
       GetRequest(GetUserTarget(), FieldPastBeast + ": v\r\n"), 431},
      {"such a value after an upload's long line", To::Commands,
       GetRequest(upload, "X-Pad: " + FieldPastBeast + "x\r\n"), 431},
      {"a long request line for another command", To::Commands, GetRequest(longGetUser), 414},
      {"a long request line for a file", To::Files, GetRequest("/550/" + LongName), 414},
      {"a long form body for another command", To::Commands, PostForm(longGetUserForm), 413},
      {"a long chunked body for another command", To::Commands, Chunked(longGetUserForm), 413},
      {"an upload line past the memory budget", To::Commands, GetRequest(bigUpload), 503},
      {"an upload body past the memory budget", To::Commands, PostForm(bigUploadForm), 503},
      {"an announced body past the limit, asking to continue", To::Commands,
       "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 9437184\r\nExpect: 100-continue\r\n\r\n",
       413},
      {"HEAD of a missing file", To::Files,
       "HEAD /550/none.json HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 404},
      {"HEAD on the command port", To::Commands,
       "HEAD / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 405},
      {"a request never finished", To::Commands, "GET /?data=%7B", 408},
      {"a request line of noise", To::Commands, "\x01\x02\x03 / \r\n\r\n", 400},
      {"a Content-Length that is no number", To::Commands,
       "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 12ab\r\n\r\n", 400},
      // The long kind the command port lets through.
      {"an upload's long request line", To::Commands, GetRequest(upload), 200},
      {"an upload's long form body", To::Commands, PostForm(uploadForm), 200},
  };
}

TEST(AttackFront, EachAttackGetsItsAnswerAndTheServerServesOn) {
  TempDir dir;
  // The short request timeout lets the unfinished request get its 408 in about two seconds, while
  // the long idle timeout keeps the player's quiet connection open. The memory budget is 1 MiB:
  // the 4000-coin upload fits, the 120000-coin one, over 1.5 MiB, does not.
  ServerProcess server(dir.path(), {"--request-timeout", "2", "--idle-timeout", "120",
                                    "--max-request-memory", "1048576"});
  // A player's kept-alive connection, open through it all.
  RawConnection player(server.commandPort());
  player.Send("GET " + GetUserTarget() + " HTTP/1.1\r\nHost: a\r\n\r\n");
  ASSERT_EQ(player.Read().status, 200);

  for (const Attack& a : Attacks()) {
    uint16_t port = a.port == To::Commands ? server.commandPort() : server.filePort();
    RawReply r = SendRaw(port, a.request);
    EXPECT_EQ(r.status, a.status) << a.what << ": " << r.body;
    // An answer to HEAD carries no body even when it is an error, so the JSON check below cannot
    // apply to it.
    if (a.request.starts_with("HEAD")) {
      EXPECT_EQ(r.body, "") << a.what;
    } else if (r.status >= 400) {
      // With exceptions turned off, text that is not JSON parses to a discarded value that
      // contains nothing, so the check fails with the body printed instead of throwing.
      EXPECT_TRUE(Json::parse(r.body, nullptr, false).contains("error"))
          << a.what << ": " << r.body;
    }
    if (r.status == 503) {
      EXPECT_FALSE(r.headers["retry-after"].empty()) << a.what;
    }
    // Stops at the first request that brings the server down, so the message names it instead of
    // failing every later row.
    ASSERT_TRUE(server.Running()) << "after " << a.what << ":\n" << server.ErrorLog();
  }

  EXPECT_EQ(Get(server.commandPort(), GetUserTarget()).status, 200);
  player.Send("GET " + GetUserTarget() + " HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_EQ(player.Read().status, 200);
  // Just the two uploads answered 200 are stored; the one with the oversized header and the two
  // past the budget left no row.
  EXPECT_EQ(CountRows(server.db(), "maps"), 2);
  EXPECT_TRUE(server.Running());
}

TEST(AttackFront, AskingToContinueGetsContinueBeforeTheBody) {
  TempDir dir;
  ServerProcess server(dir.path());
  std::string target = CommandTarget(UploadEnvelope(4000));
  std::string form = "data=" + target.substr(target.find('=') + 1);
  RawConnection c(server.commandPort());
  c.Send("POST / HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: " +
         std::to_string(form.size()) + "\r\n\r\n");
  // Without the body no final answer can come, so what arrives now is the go-ahead.
  EXPECT_EQ(c.Read().status, 100);
  c.Send(form);
  RawReply done = c.Read();
  EXPECT_EQ(done.status, 200) << done.body;
}

TEST(AttackFront, ConnectionsPastTheCapAreTurnedAway) {
  TempDir dir;
  ServerProcess server(dir.path(), {"--max-connections", "2"});
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 2; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.commandPort()));
    held.back()->Send("GET " + GetUserTarget() + " HTTP/1.1\r\nHost: a\r\n\r\n");
    // Waiting for each answer makes sure the server has taken the connection in before the next
    // step counts on it.
    ASSERT_EQ(held.back()->Read().status, 200);
  }
  // Both held connections are on the command port, so a refusal here shows that the two ports
  // share one cap. The file does not exist either, so a request let in would get 404, not 503.
  RawReply away = Get(server.filePort(), "/550/a.json");
  EXPECT_EQ(away.status, 503);
  EXPECT_FALSE(away.headers["retry-after"].empty());
  EXPECT_TRUE(Json::parse(away.body, nullptr, false).contains("error")) << away.body;
  // One leaves, and there is room again once the server has seen it go.
  held.pop_back();
  int status = 0;
  // The server notices the closed connection in its own time, so this retries up to 200 times, 20
  // ms apart, about four seconds of waiting.
  for (int i = 0; i < 200 && status != 200; ++i) {
    status = Get(server.commandPort(), GetUserTarget()).status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(status, 200);
}

TEST(AttackFront, OnlyAnUploadMayBeLong) {
  struct Case {
    std::string start;
    bool upload;
  };
  // The command must be the first key, and its value must be complete up to the closing quote:
  // UPLOAD_MAPS, a later UPLOAD_MAP value and a prefix cut inside the name or the last escape all
  // count as short. Escapes in either case, bare JSON and spaces around the colon are accepted.
  const Case cases[] = {
      {"GET /?data=%7B%22cmd%22:%22UPLOAD_MAP%22,%22param%22", true},
      {"GET /?data=%7b%22cmd%22%3a%22UPLOAD_MAP%22", true},
      {"GET /?data={\"cmd\":\"UPLOAD_MAP\",", true},
      {"GET /?data=%7B%20%22cmd%22%20:%20%22UPLOAD_MAP%22", true},
      {"data=%7B%22cmd%22:%22UPLOAD_MAP%22,%22param%22", true},
      {"GET /?data=%7B%22cmd%22:%22UPLOAD_MAPS%22", false},
      {"GET /?data=%7B%22cmd%22:%22GET_USER%22,%22x%22:%22UPLOAD_MAP%22", false},
      {"GET /?data=%7B%22param%22:%7B%7D,%22cmd%22:%22UPLOAD_MAP%22", false},
      {"POST /?data=%7B%22cmd%22:%22UPLOAD_MAP%22", false},
      {"GET /x?data=%7B%22cmd%22:%22UPLOAD_MAP%22", false},
      {"GET /?data=%7B%22cmd%22:%22UPLOAD_M", false},
      {"GET /?data=%7B%22cmd%22:%22UPLOAD_MAP%2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(srv::StartsAsUpload(c.start), c.upload) << c.start;
}

}  // namespace
