// Commands through raw HTTP: the answers, the tokens, and what is stored for each.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server_harness.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace srvtest;

// Runs each command against a real server process over HTTP, then reads the database directly to
// see what was stored. The fixture gives every test a fresh folder and server, and its helpers
// lead from command to envelope to parsed answer; registering yields the id and token that later
// calls pass back. Saves need the token of the very user named, while map uploads are accepted
// without one but recorded as nobody's. The last test starts its own server because it needs rate
// options the fixture does not pass.
std::string Envelope(const std::string& cmd, Json param, int64_t uid = 0) {
  return Json{{"cmd", cmd}, {"param", std::move(param)}, {"uid", uid}, {"app_ver", 550}}.dump();
}

class CommandTest : public ::testing::Test {
protected:
  // Must stay above the server: members are built in this order and destroyed in reverse, so the
  // folder exists before the server starts and outlives it.
  TempDir dir;
  ServerProcess server{dir.path()};

  // Sends the command as a GET. An empty token means an empty authorization argument, not a bearer
  // value with nothing after it.
  RawReply Send(const std::string& cmd, Json param, int64_t uid = 0,
                const std::string& token = "") {
    return Get(server.commandPort(), CommandTarget(Envelope(cmd, std::move(param), uid)),
               token.empty() ? "" : "Bearer " + token);
  }
  // A wrong status is recorded but does not stop the helper; it still parses the body, and a body
  // that is not JSON throws and ends the test.
  Json SendOk(const std::string& cmd, Json param, int64_t uid = 0, const std::string& token = "") {
    RawReply r = Send(cmd, std::move(param), uid, token);
    EXPECT_EQ(r.status, 200) << cmd << ": " << r.body;
    EXPECT_EQ(r.headers["content-type"], "application/json");
    return Json::parse(r.body);
  }
  struct Player {
    int64_t id;
    std::string token;
  };
  // The typed reads throw if the answer lacks an integer id or a string token, so a failed
  // registration cannot yield a half-filled player.
  Player Register(const std::string& name, const std::string& googleId) {
    Json a = SendOk("REGISTER", {{"name", name}, {"google_id", googleId}});
    return {a["user_id"].get<int64_t>(), a["token"].get<std::string>()};
  }
};

TEST_F(CommandTest, RegisterThenLookUpByPlatformId) {
  Json a = SendOk("REGISTER", {{"name", "Ann Lee"}, {"google_id", "g-ann"}});
  ASSERT_TRUE(a["user_id"].is_number_integer());
  EXPECT_GT(a["user_id"].get<int64_t>(), 0);
  EXPECT_EQ(a["map_list"], Json::array());
  ASSERT_TRUE(a["token"].is_string());
  EXPECT_EQ(a["token"].get<std::string>().size(), 64u);

  EXPECT_EQ(SendOk("GET_USER", {{"google_id", "g-ann"}})["user_id"], a["user_id"]);
  // An unknown player is not an error: the answer is 200 with id 0. An empty platform id is
  // treated the same way.
  EXPECT_EQ(SendOk("GET_USER", {{"google_id", "g-nobody"}})["user_id"], 0);
  EXPECT_EQ(SendOk("GET_USER", {{"google_id", ""}})["user_id"], 0);

  // A second registration with the same platform id is a new player; the look-up keeps
  // answering the first, so nobody can redirect another player's look-up to themselves.
  Player again = Register("Mallory", "g-ann");
  EXPECT_NE(again.id, a["user_id"].get<int64_t>());
  EXPECT_EQ(SendOk("GET_USER", {{"google_id", "g-ann"}})["user_id"], a["user_id"]);

  // The name is stored as sent; the token only as its hash.
  auto rows = Query(server.db(), "SELECT name, token_hash FROM players ORDER BY id");
  // Two rows, since the look-ups for unknown ids registered nobody. Ordering by id puts the first
  // registration in row 0.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "Ann Lee");
  EXPECT_EQ(rows[0][1].size(), 64u);
  EXPECT_NE(rows[0][1], a["token"].get<std::string>());
}

TEST_F(CommandTest, SaveUploadAndDownloadFollowVersionsAndTokens) {
  Player p = Register("p", "g-p");
  // Supplies a token that is genuine but belongs to someone else, for the refusals further down.
  Player other = Register("o", "g-o");

  // Before any upload there is nothing to download.
  EXPECT_TRUE(
      SendOk("DOWNLOAD_SAVE", {{"save_version", -1}}, p.id, p.token)["save_file"].is_null());

  Json save5 = {{"ver", 5}, {"coins", 120}, {"player_name", "p"}};
  // The answer says whether the save was kept. An older version is still a successful request,
  // answered 200 with stored set to false.
  EXPECT_EQ(SendOk("UPLOAD_USER_STAT", {{"save_ver", 5}, {"save", save5}}, p.id, p.token)["stored"],
            true);
  // An older upload does not replace the stored one.
  Json save3 = {{"ver", 3}, {"coins", 1}};
  EXPECT_EQ(SendOk("UPLOAD_USER_STAT", {{"save_ver", 3}, {"save", save3}}, p.id, p.token)["stored"],
            false);

  struct Case {
    int saveVersion;
    bool expectSave;
  };
  // The stored version is 5, and a save comes back only to a client that holds a lower one: -1 and
  // 4 get it, 5 and 9 get null.
  for (Case c : {Case{-1, true}, Case{4, true}, Case{5, false}, Case{9, false}}) {
    Json a = SendOk("DOWNLOAD_SAVE", {{"save_version", c.saveVersion}}, p.id, p.token);
    // Reading a missing key of a non-const Json inserts null, so without this check an answer
    // lacking the field would pass as "nothing newer".
    ASSERT_TRUE(a.contains("save_file"));
    if (c.expectSave)
      EXPECT_EQ(a["save_file"], save5) << c.saveVersion;
    else
      EXPECT_TRUE(a["save_file"].is_null()) << c.saveVersion;
  }

  // Without the user's own token both are refused and nothing changes.
  struct Bad {
    const char* what;
    std::string token;
  };
  // The made-up token has the length of a real one, so it cannot be turned down for its size
  // alone.
  for (const Bad& b : {Bad{"no token", ""}, Bad{"other player's token", other.token},
                       Bad{"made-up token", std::string(64, 'a')}}) {
    EXPECT_EQ(Send("DOWNLOAD_SAVE", {{"save_version", -1}}, p.id, b.token).status, 403) << b.what;
    // Version 9 is above the stored 5, so this save would replace it if the token were not
    // checked. The query after the loop must still find 5.
    Json save9 = {{"ver", 9}, {"coins", 0}};
    EXPECT_EQ(Send("UPLOAD_USER_STAT", {{"save_ver", 9}, {"save", save9}}, p.id, b.token).status,
              403)
        << b.what;
  }
  EXPECT_EQ(
      Query(server.db(), "SELECT save_ver FROM saves WHERE user_id = " + std::to_string(p.id)),
      (std::vector<std::vector<std::string>>{{"5"}}));
  EXPECT_EQ(CountRows(server.db(), "saves"), 1);
}

TEST_F(CommandTest, EveryMapUploadIsKeptWithItsSender) {
  Player p = Register("p", "g-p");
  Json level = {{"ver", 1},
                {"sid", 7},
                {"stageFileName", "ustage_0.json"},
                {"objects", {{"coin_a", {{-1, 10}, {0, 10}}}, {"laser_a", {{-3, 40, 6, 0}}}}}};
  SendOk("UPLOAD_MAP", {{"map_id", 7}, {"ver", 1}, {"data", level}}, p.id, p.token);
  // Same map id with a higher version: this must add a second row, not overwrite the first.
  level["ver"] = 2;
  SendOk("UPLOAD_MAP", {{"map_id", 7}, {"ver", 2}, {"data", level}}, p.id, p.token);
  // Unregistered, and claiming someone's id without the token: kept, but not as theirs.
  SendOk("UPLOAD_MAP", {{"map_id", 3}, {"ver", 1}, {"data", level}}, 0);
  // Unlike a save, a map upload with a missing token is not refused. The id sent is kept as
  // claimed_uid, while user_id becomes 0.
  SendOk("UPLOAD_MAP", {{"map_id", 4}, {"ver", 1}, {"data", level}}, p.id);

  auto rows =
      Query(server.db(), "SELECT user_id, claimed_uid, map_id, ver, data FROM maps ORDER BY id");
  ASSERT_EQ(rows.size(), 4u);
  std::string id = std::to_string(p.id);
  EXPECT_EQ(rows[0][0], id);
  EXPECT_EQ(rows[1][3], "2");
  // Compared as parsed JSON, so the spacing of the stored text does not matter. By now the level
  // holds ver 2, as the second upload did.
  EXPECT_EQ(Json::parse(rows[1][4]), level);
  EXPECT_EQ(rows[2][0], "0");
  EXPECT_EQ(rows[3][0], "0");
  EXPECT_EQ(rows[3][1], id);
}

TEST_F(CommandTest, BadRequestsAreRefusedAndStoreNothing) {
  Json level = {{"objects", {{"coin_a", {{0, 1}}}}}};
  struct Case {
    const char* what;
    std::string target;
    int status;
  };
  // Takes raw text, so that envelopes which are broken or lack fields can be sent; Envelope always
  // writes all four.
  auto env = [](const std::string& text) { return CommandTarget(text); };
  // Some rows sit on an edge: map ver 4294967296 is 2^32, one more than 32 bits hold, and the deep
  // value is 100 arrays inside each other. The stat without a save also carries no token, yet must
  // get 400 and not 403, so the missing field decides the answer.
  std::vector<Case> cases = {
      {"no data parameter", "/", 400},
      {"other parameter", "/?x=1", 400},
      {"broken escape", "/?data=%7", 400},
      {"not JSON", env("{cmd:REGISTER"), 400},
      {"array", env("[1,2]"), 400},
      {"cmd missing", env(R"({"param":{},"uid":0,"app_ver":550})"), 400},
      {"cmd a number", env(R"({"cmd":1,"param":{},"uid":0,"app_ver":550})"), 400},
      {"param an array", env(R"({"cmd":"GET_USER","param":[],"uid":0,"app_ver":550})"), 400},
      {"uid a string",
       env(R"({"cmd":"GET_USER","param":{"google_id":"g"},"uid":"0","app_ver":550})"), 400},
      {"app_ver missing", env(R"({"cmd":"GET_USER","param":{"google_id":"g"},"uid":0})"), 400},
      {"unknown command", env(Envelope("DROP_TABLES", Json::object())), 400},
      {"register without name", env(Envelope("REGISTER", {{"google_id", "g"}})), 400},
      {"register with a numeric name", env(Envelope("REGISTER", {{"name", 5}, {"google_id", "g"}})),
       400},
      {"register with a huge name",
       env(Envelope("REGISTER", {{"name", std::string(300, 'n')}, {"google_id", "g"}})), 400},
      {"map id not a number",
       env(Envelope("UPLOAD_MAP", {{"map_id", "7"}, {"ver", 1}, {"data", level}})), 400},
      {"map ver too large",
       env(Envelope("UPLOAD_MAP", {{"map_id", 7}, {"ver", 4294967296LL}, {"data", level}})), 400},
      {"level a string",
       env(Envelope("UPLOAD_MAP", {{"map_id", 7}, {"ver", 1}, {"data", "level"}})), 400},
      {"level without objects",
       env(Envelope("UPLOAD_MAP", {{"map_id", 7}, {"ver", 1}, {"data", {{"ver", 1}}}})), 400},
      {"level item not numbers",
       env(Envelope(
           "UPLOAD_MAP",
           {{"map_id", 7}, {"ver", 1}, {"data", {{"objects", {{"coin_a", {{"x", 1}}}}}}}})),
       400},
      {"stat without save", env(Envelope("UPLOAD_USER_STAT", {{"save_ver", 1}}, 1)), 400},
      {"nested too deeply",
       env(Envelope("GET_USER",
                    {{"google_id", "g"},
                     {"deep", Json::parse(std::string(100, '[') + std::string(100, ']'))}})),
       400},
      {"wrong path", "/other?data=" + UrlEscape(Envelope("GET_USER", {{"google_id", "g"}})), 404},
  };
  for (const Case& c : cases) {
    RawReply r = Get(server.commandPort(), c.target);
    EXPECT_EQ(r.status, c.status) << c.what;
    Json body = Json::parse(r.body, nullptr, false);
    // Has to stop the test here, because looking up "error" in something that is not an object
    // would throw.
    ASSERT_TRUE(body.is_object()) << c.what << ": " << r.body;
    EXPECT_TRUE(body["error"].is_string()) << c.what;
  }
  RawReply put =
      SendRaw(server.commandPort(), "PUT / HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(put.status, 405);
  EXPECT_EQ(put.headers["allow"], "GET, POST");
  // The target is a complete, valid registration, so only the method stands in its way. The row
  // count at the end shows that it was not carried out.
  EXPECT_EQ(
      SendRaw(server.commandPort(),
              "HEAD " + CommandTarget(Envelope("REGISTER", {{"name", "n"}, {"google_id", "g"}})) +
                  " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
          .status,
      405);
  // The HTTP is well formed, with six bytes announced and six sent; it is the value x that is no
  // JSON.
  EXPECT_EQ(
      SendRaw(server.commandPort(), "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 6\r\n\r\ndata=x")
          .status,
      400);
  EXPECT_EQ(SendRaw(server.commandPort(), "GARBAGE\r\n\r\n").status, 400);
  // Checked once after everything, so a row left by any of the requests above fails the test.
  for (const char* table : {"players", "maps", "saves"})
    EXPECT_EQ(CountRows(server.db(), table), 0) << table;
}

TEST_F(CommandTest, AccessLogNamesCommandsButNeverEnvelopesOrTokens) {
  Player p = Register("secret-name", "secret-google-id");
  Send("DOWNLOAD_SAVE", {{"save_version", -1}}, p.id, p.token);
  // The command name contains a line break. Copied into the log as sent, it would split the entry
  // in two and upset the line count below.
  Get(server.commandPort(), CommandTarget("{\"cmd\":\"NO\nSUCH\"}"));
  std::string log = server.AccessLogOf(3);
  EXPECT_NE(log.find("REGISTER 200"), std::string::npos) << log;
  EXPECT_NE(log.find("DOWNLOAD_SAVE 200"), std::string::npos) << log;
  // Besides the secrets themselves, "data=" must be absent, which rules out logging the query
  // string, and "NO" rules out echoing an unknown command name.
  for (const std::string& secret :
       {p.token, std::string("secret-name"), std::string("secret-google-id"), std::string("data="),
        std::string("NO")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  // One line per request.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

TEST(CommandLimits, RegisterAndUploadAreRateLimitedPerAddress) {
  TempDir dir;
  // Three requests may come at once and then one per minute, so the fourth in a row is refused
  // unless the first three take very long.
  ServerProcess server(dir.path(), {"--rate-burst", "3", "--rate-per-minute", "1"});
  // Each call uses a different platform id, so what the refused call shares with the others is its
  // sender and command.
  auto registerOnce = [&](int i) {
    return Get(server.commandPort(),
               CommandTarget(Envelope(
                   "REGISTER",
                   {{"name", "n"}, {"google_id", std::string("g").append(std::to_string(i))}})));
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(registerOnce(i).status, 200) << i;
  RawReply limited = registerOnce(3);
  EXPECT_EQ(limited.status, 429);
  // The wait must be a number of at least 1. A missing header would make the conversion throw and
  // fail the test.
  EXPECT_GE(std::stoi(limited.headers["retry-after"]), 1);
  EXPECT_EQ(CountRows(server.db(), "players"), 3);
  // Each command has its own allowance; look-ups are never limited.
  Json level = {{"objects", Json::object()}};
  EXPECT_EQ(Get(server.commandPort(),
                CommandTarget(Envelope("UPLOAD_MAP", {{"map_id", 1}, {"ver", 1}, {"data", level}})))
                .status,
            200);
  // Five look-ups exceed the burst of three, so they would hit the limit if it applied to them.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Get(server.commandPort(), CommandTarget(Envelope("GET_USER", {{"google_id", "g0"}})))
                  .status,
              200);
}

}  // namespace
