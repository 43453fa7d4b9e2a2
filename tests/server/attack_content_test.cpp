// Attacks on what the server parses, serves, logs and stores: each gets its refusal, and the
// server still answers a normal request afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/store/upload_limits.h"
#include "server_harness.h"
#include "src/stage/stage.h"

namespace {

using namespace srvtest;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Both arguments are spliced in as raw text. A JSON library would drop a repeated key and escape a
// NUL, and the cases below need exactly those bytes to reach the server.
std::string Envelope(const std::string& cmd, const std::string& paramText) {
  return R"({"cmd":")" + cmd + R"(","param":)" + paramText + R"(,"uid":0,"app_ver":550})";
}

// `count` copies of item, comma-separated.
std::string Repeat(const std::string& item, size_t count) {
  std::string out;
  // Room for each copy and a comma, one byte more than the result needs: three copies of "[]"
  // reserve 9 and fill 8.
  out.reserve((item.size() + 1) * count);
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += item;
  }
  return out;
}

// Gives bare members without braces, so they can follow other members inside an object: a count of
// 3 gives "k0":0,"k1":0,"k2":0. The names all differ, which keeps these requests clear of the
// duplicate-key refusal.
std::string ManyKeys(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  return out;
}

// The game's client sends a long envelope as a form body; a body needs no escapes.
RawReply PostEnvelope(uint16_t port, const std::string& envelope) {
  // The envelope goes in unescaped, and Content-Length comes from the string's size, so a NUL in
  // the middle is counted and sent like any other byte.
  std::string body = "data=" + envelope;
  return SendRaw(port, "POST / HTTP/1.1\r\nHost: a\r\nConnection: close\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body);
}

RawReply GetFile(uint16_t port, const std::string& path) {
  return SendRaw(port, "GET " + path + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
}

// Json here keeps insertion order, so the level travels with its keys in the order the test gave
// them. The uid is 0, an upload tied to no player.
std::string Upload(const Json& level) {
  return Json{{"cmd", "UPLOAD_MAP"},
              {"param", {{"map_id", 7}, {"ver", 1}, {"data", level}}},
              {"uid", 0},
              {"app_ver", 550}}
      .dump();
}

TEST(AttackContent, EveryAttackIsRefusedAndTheServerStillServes) {
  TempDir dir;
  ServerProcess server(dir.path());
  fs::path v = server.content() / "550";
  WriteFile(v / "game_props.json", R"({"speed":3})");
  // The target lies outside the content folder. The "up" link made below is resolved from the
  // folder that holds it, so "../secret" climbs out of content to reach it.
  WriteFile(dir.path() / "secret/passwd.json", R"({"secret":1})");
  fs::create_symlink("/etc", server.content() / "evil");
  fs::create_symlink("../secret", server.content() / "up");
  // Opening a FIFO for reading normally blocks until a writer turns up, and this test never opens
  // one.
  ASSERT_EQ(::mkfifo((v / "pipe.json").c_str(), 0644), 0);

  const std::string smallLevel = R"({"objects":{"coin_a":[[0,1]]}})";
  // Items of more digits than the grid has: a level no editor makes, past the size limit.
  std::string wideItems = Repeat("[1.2345678901234,20000.123456789]", 160000);
  // The filePort flag picks the port and also how request is read: as a path for a GET when true,
  // as an envelope to post when false.
  struct Case {
    const char* what;
    bool filePort;
    std::string request;  // a command envelope, or a file path
    int status;
  };
  // Too much mass is answered with 413, malformed JSON with 400 and a path that must not be served
  // with 404. The 8 MiB case repeats a three-byte "[]," 2,796,102 times, about 300 bytes short of
  // 8 MiB, which leaves room for the envelope around it.
  const std::vector<Case> cases = {
      {"GET_USER carrying 2,000 empty arrays", false,
       Envelope("GET_USER", R"({"google_id":"g","x":[)" + Repeat("[]", 2000) + "]}"), 413},
      {"GET_USER carrying 500 keys", false,
       Envelope("GET_USER", R"({"google_id":"g",)" + ManyKeys(500) + "}"), 413},
      {"a level of 8 MiB of empty arrays", false,
       Envelope("UPLOAD_MAP", R"({"map_id":1,"ver":1,"data":{"objects":{"a":[)" +
                                  Repeat("[]", (8 << 20) / 3 - 100) + "]}}}"),
       413},
      {"a level object of 160,000 keys", false,
       Envelope("UPLOAD_MAP",
                R"({"map_id":1,"ver":1,"data":{"objects":{},)" + ManyKeys(160000) + "}}"),
       413},
      {"a level larger than the editor can make", false,
       Envelope("UPLOAD_MAP",
                R"({"map_id":1,"ver":1,"data":{"objects":{"coin_a":[)" + wideItems + "]}}}"),
       413},
      {"UPLOAD_MAP with its mass outside the level", false,
       Envelope("UPLOAD_MAP", R"({"map_id":1,"ver":1,"data":)" + smallLevel + ",\"x\":[" +
                                  Repeat("0", 1000) + "]}"),
       413},
      {"text after a NUL", false,
       Envelope("GET_USER", R"({"google_id":"g"})") + std::string(1, '\0') + "garbage", 400},
      {"a NUL inside a string", false,
       Envelope("GET_USER", std::string(R"({"google_id":"g)") + '\0' + "\"}"), 400},
      {"cmd twice", false,
       R"({"cmd":"GET_USER","cmd":"REGISTER","param":{"name":"n","google_id":"g"},"uid":0,)"
       R"("app_ver":550})",
       400},
      {"cmd twice, once escaped", false,
       R"({"cmd":"GET_USER","c\u006dd":"REGISTER","param":{"name":"n","google_id":"g"},)"
       R"("uid":0,"app_ver":550})",
       400},
      {"a parameter twice", false, Envelope("GET_USER", R"({"google_id":"a","google_id":"b"})"),
       400},
      {"an item id twice in a level", false,
       Envelope("UPLOAD_MAP",
                R"({"map_id":1,"ver":1,"data":{"objects":{"c":[[0,1]],"c":[[0,2]]}}})"),
       400},
      {"a version folder linked to /etc", true, "/evil/passwd", 404},
      {"a version folder linked out of the content folder", true, "/up/passwd.json", 404},
      {"a FIFO", true, "/550/pipe.json", 404},
  };
  for (const Case& c : cases) {
    // A FIFO once held a worker for good: ask more often than there are workers.
    for (int i = 0; i < (c.request.ends_with("pipe.json") ? 8 : 1); ++i) {
      RawReply r = c.filePort ? GetFile(server.filePort(), c.request)
                              : PostEnvelope(server.commandPort(), c.request);
      EXPECT_EQ(r.status, c.status) << c.what;
      // The status alone would not show a leak: "root:" would come from the linked passwd file and
      // "secret" from the JSON outside the content folder.
      EXPECT_EQ(r.body.find("root:"), std::string::npos) << c.what;
      EXPECT_EQ(r.body.find("secret"), std::string::npos) << c.what;
    }
  }
  // Some refused requests carry a REGISTER or an upload, so empty tables show that each was turned
  // away before anything was stored.
  EXPECT_EQ(CountRows(server.db(), "players"), 0);
  EXPECT_EQ(CountRows(server.db(), "maps"), 0);

  // The same command with an ordinary parameter is answered 200 although no such player is stored,
  // so the refusals above came from the shape of the requests.
  EXPECT_EQ(
      Get(server.commandPort(), CommandTarget(Envelope("GET_USER", R"({"google_id":"g"})"))).status,
      200);
  EXPECT_EQ(
      PostEnvelope(server.commandPort(),
                   Envelope("UPLOAD_MAP", R"({"map_id":1,"ver":1,"data":)" + smallLevel + "}"))
          .status,
      200);
  RawReply file = GetFile(server.filePort(), "/550/game_props.json");
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.body, R"({"speed":3})");
}

TEST(AttackContent, TheLevelLimitFollowsTheStageAndTakesTheLargestEditorLevel) {
  // The road the limit assumes is the stage's: its last unit is filed, the next is refused.
  EXPECT_GE(Stage::SectionIndex(static_cast<float>(srv::LevelRoadLength - 1)), 0);
  // Together with the line above this pins the limit from both sides: a longer or a shorter stage
  // would break one of the two checks.
  EXPECT_EQ(Stage::SectionIndex(static_cast<float>(srv::LevelRoadLength)), -1);

  // Every grid point taken by a walking ball of the most digits the grid allows.
  Json items = Json::array();
  // Both varying numbers stay between 10000 and 10239, so every item has the same 21 characters,
  // as in [-1,10239,-2,10000,3], and the level's size depends only on the number of items.
  for (int64_t i = 0; i < srv::MaxLevelItems; ++i)
    items.push_back({-1, 10000 + i % 240, -2, 10000 + i % 239, 3});
  Json level = {{"ver", 3},
                {"sid", 9},
                {"stageFileName", "ustage_0.json"},
                {"cursorPos", {{"x", 0}, {"y", 0}, {"z", 20479}}},
                {"objects", {{"ball_a", items}}}};
  // Checked before sending, so a level that outgrew the default limit fails here and not as an
  // unexplained 413 from the server.
  ASSERT_LE(static_cast<int64_t>(level.dump().size()), srv::DefaultMaxLevelBytes);

  TempDir dir;
  ServerProcess server(dir.path());
  RawReply r = PostEnvelope(server.commandPort(), Upload(level));
  ASSERT_EQ(r.status, 200) << r.body;
  // Stored as sent, key order included.
  auto rows = Query(server.db(), "SELECT data FROM maps");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], level.dump());
}

TEST(AttackContent, UploadQuotasPerAddressPerPlayerAndForTheServer) {
  Json level = {{"sid", 7}, {"objects", {{"coin_a", Json::array()}}}};
  for (int i = 0; i < 60; ++i) level["objects"]["coin_a"].push_back({i % 7 - 3, i});
  // The compact text's length is the unit for the quotas below. It is taken once and stays fixed
  // when the level is changed later.
  const auto bytes = static_cast<int64_t>(level.dump().size());
  // The level is captured by reference, so each call sends it as it stands at that moment. An
  // empty token leaves out the authorization value, and the uid is then only a claim.
  auto send = [&](uint16_t port, int64_t uid = 0, const std::string& token = "") {
    Json env = {{"cmd", "UPLOAD_MAP"},
                {"param", {{"map_id", 7}, {"ver", 1}, {"data", level}}},
                {"uid", uid},
                {"app_ver", 550}};
    return Get(port, CommandTarget(env.dump()), token.empty() ? "" : "Bearer " + token);
  };
  auto retryAfter = [](const RawReply& r) { return std::stoi(r.headers.at("retry-after")); };

  TempDir dir;
  {
    // An hour allows four levels for the player and six for the address.
    ServerProcess server(
        dir.path(), {"--player-upload-bytes", std::to_string(4 * bytes), "--address-upload-bytes",
                     std::to_string(6 * bytes), "--max-level-bytes", std::to_string(bytes)});
    Json a = Json::parse(
        Get(server.commandPort(),
            CommandTarget(
                R"({"cmd":"REGISTER","param":{"name":"p","google_id":"g"},"uid":0,"app_ver":550})"))
            .body);
    int64_t uid = a["user_id"];
    std::string token = a["token"];
    // These four use up the player's quota and count towards the address as well, leaving it room
    // for two of its six.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(send(server.commandPort(), uid, token).status, 200) << i;
    RawReply player = send(server.commandPort(), uid, token);
    EXPECT_EQ(player.status, 429);
    EXPECT_NE(player.body.find("player"), std::string::npos) << player.body;
    EXPECT_GE(retryAfter(player), 1);
    EXPECT_LE(retryAfter(player), 3600);
    // Without the token the same sender is one more anonymous upload from the address.
    EXPECT_EQ(send(server.commandPort()).status, 200);
    EXPECT_EQ(send(server.commandPort(), uid).status, 200);
    RawReply address = send(server.commandPort());
    EXPECT_EQ(address.status, 429);
    EXPECT_NE(address.body.find("address"), std::string::npos) << address.body;
    // Four uploads by the player and two anonymous ones; the two refused with 429 left no row.
    EXPECT_EQ(CountRows(server.db(), "maps"), 6);
    // A 61st item takes the level past the size limit. The address has no quota left either, yet
    // the answer is 413 and not 429, so size is judged before quota.
    level["objects"]["coin_a"].push_back({0, 99});
    EXPECT_EQ(send(server.commandPort()).status, 413);  // one item over --max-level-bytes
    // Index 60 is the item just added; without it the level is back to its measured size for the
    // next server.
    level["objects"]["coin_a"].erase(60);
  }
  {
    // Nine levels on the server at most, or ten levels' bytes: the six stored count.
    ServerProcess server(
        dir.path(), {"--max-stored-maps", "9", "--max-stored-map-bytes",
                     std::to_string(8 * bytes + bytes / 2), "--address-upload-bytes", "1000000"});
    // The byte limit is eight and a half levels. Six are stored already, so two more fit and the
    // next would make nine. The address quota is set high so that it does not refuse first.
    EXPECT_EQ(send(server.commandPort()).status, 200);
    EXPECT_EQ(send(server.commandPort()).status, 200);
    EXPECT_EQ(send(server.commandPort()).status, 507);  // bytes
    // An emptied level fits in the half level of bytes still free and becomes the ninth row. The
    // one after it would fit by size too, so only the count can refuse it.
    level["objects"]["coin_a"] = Json::array();
    EXPECT_EQ(send(server.commandPort()).status, 200);
    EXPECT_EQ(send(server.commandPort()).status, 507);  // count
    EXPECT_EQ(CountRows(server.db(), "maps"), 9);
  }
}

TEST(AttackContent, ADatabaseFromBeforeTheQuotasCountsItsStoredLevels) {
  if (OnPostgres()) GTEST_SKIP() << "PostgreSQL databases began with the quotas";
  TempDir dir;
  fs::path db = dir.path() / "server.db";
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  // The text is 1,224 bytes long: 22 before the items, 1,199 for 200 items with their commas and 3
  // to close. It holds no single quote, so it can be pasted into the SQL below.
  std::string data = R"({"objects":{"coin_a":[)" + Repeat("[0,1]", 200) + "]}}";
  // The table is made by hand without a bytes column, which the server has to add and fill when it
  // opens the database.
  std::string sql =
      "CREATE TABLE maps(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL,"
      " claimed_uid INTEGER NOT NULL, map_id INTEGER NOT NULL, ver INTEGER NOT NULL,"
      " app_ver INTEGER NOT NULL, data TEXT NOT NULL, client TEXT NOT NULL,"
      " created_at INTEGER NOT NULL);"
      "INSERT INTO maps(user_id, claimed_uid, map_id, ver, app_ver, data, client, created_at)"
      " VALUES(0, 0, 1, 1, 550, '" +
      data + "', 'old', 0);";
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(h);

  ServerProcess server(dir.path(), {"--max-stored-map-bytes", std::to_string(data.size() + 100)});
  EXPECT_EQ(Query(db, "SELECT bytes FROM maps")[0][0], std::to_string(data.size()));
  // With a limit of 1,324 bytes and 1,224 stored, these 204 bytes do not fit, while the 14 of the
  // empty level sent next do. If the old row counted as nothing, both would be accepted.
  std::string upload =
      Upload(Json::parse(R"({"objects":{"coin_a":[)" + Repeat("[0,1]", 30) + "]}}"));
  EXPECT_EQ(Get(server.commandPort(), CommandTarget(upload)).status, 507);
  EXPECT_EQ(
      Get(server.commandPort(), CommandTarget(Upload(Json::parse(R"({"objects":{}})")))).status,
      200);
}

// Sends requests on one kept-alive connection, each after the answer to the one before;
// answers how many were answered.
int KeptAlive(uint16_t port, const std::string& target, int requests) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 0;
  // A server that stops answering ends the count after ten seconds without data, and the caller
  // sees a number that is too low instead of a test that hangs.
  timeval tv{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  const std::string req = "GET " + target + " HTTP/1.1\r\nHost: a\r\n\r\n";
  std::string in;
  // The length of the first whole answer in `in`, or 0.
  auto answer = [&]() -> size_t {
    size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return 0;
    // A missing header gives npos, which is not below end, so the body counts as empty; so does a
    // match found only in the body. With the headers ending at 100 and a length of 25, the whole
    // answer is 129 bytes.
    size_t cl = in.find("Content-Length: ");
    size_t total = end + 4 + (cl < end ? std::stoul(in.substr(cl + 16)) : 0);
    return in.size() >= total ? total : 0;
  };
  int answered = 0;
  char buf[4096];
  // MSG_NOSIGNAL turns a send on a connection the server has closed into an error, which ends the
  // loop, where SIGPIPE would kill the test.
  while (answered < requests &&
         ::send(fd, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size())) {
    size_t n = 0;
    while ((n = answer()) == 0) {
      ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got <= 0) break;
      in.append(buf, static_cast<size_t>(got));
    }
    if (n == 0) break;
    // Only the finished answer is removed, so bytes already received beyond it stay for the next
    // round.
    in.erase(0, n);
    ++answered;
  }
  ::close(fd);
  return answered;
}

TEST(AttackContent, AStalledLogOutputHoldsNoRequest) {
  TempDir dir;
  // Standard output on a pipe of one page that nobody reads yet.
  fs::path log = dir.path() / "access.log";
  ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
  // A non-blocking open for reading succeeds with no writer yet. It comes before the server
  // starts, because opening the other end for writing would otherwise wait for a reader.
  int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);
  {
    ServerProcess server(dir.path());
    // Far more lines than the pipe and the log's queue hold.
    EXPECT_EQ(KeptAlive(server.filePort(), "/550/missing.json", 6000), 6000);
    EXPECT_EQ(Get(server.commandPort(), CommandTarget(Envelope("GET_USER", R"({"google_id":"g"})")))
                  .status,
              200);
    // Once read, the output moves again and says how many lines were lost.
    std::string got;
    char buf[65536];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.find("lines dropped") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      // An empty pipe gives -1 at once and one without a writer gives 0; both lead to the short
      // sleep, and the deadline bounds the wait.
      ssize_t n = ::read(reader, buf, sizeof buf);
      if (n > 0)
        got.append(buf, static_cast<size_t>(n));
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(got.find("file 550/missing.json 404"), std::string::npos);
    EXPECT_NE(got.find("lines dropped"), std::string::npos);
    // Stalled again, the server still stops, and says on standard error what it lost.
    EXPECT_EQ(KeptAlive(server.filePort(), "/550/missing.json", 6000), 6000);
    // Nothing has read the pipe since the loop above, and the reader is closed only after the
    // server's scope ends, so the server stops against a full pipe and not a broken one.
    EXPECT_EQ(server.Signal(SIGTERM), 0);
    EXPECT_NE(server.ErrorLog().find("lines dropped"), std::string::npos) << server.ErrorLog();
  }
  ::close(reader);
}

}  // namespace
