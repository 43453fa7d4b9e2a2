// The account, save and statistics commands and what their answers change.
#include "src/online/net_cmd.h"

#include "engine/json/json.h"
#include "src/config/conf_db.h"
#include "src/core/g.h"
#include "tests/online/online_fixture.h"

using testsupport::HttpReply;
using testsupport::HttpRequest;

namespace {

// Answers each command by name.
void Answer(testsupport::HttpTestServer& server, std::map<std::string, std::string> answers) {
  // All commands go to the one path "/", so a single handler picks the answer by the "cmd" inside
  // the "data" parameter. The map is captured by value because the handler outlives this call. A
  // command without an entry gets "{}" with status 200, so it succeeds with nothing in it. Calling
  // Answer again changes the answers for later commands.
  server.Handle("/", [answers](const HttpRequest& r) {
    std::string cmd = eng::Json::parse(r.QueryParam("data"))["cmd"];
    auto it = answers.find(cmd);
    return it == answers.end() ? HttpReply{200, "{}"} : HttpReply{200, it->second};
  });
}

std::vector<std::string> Commands(const std::vector<eng::Json>& envs) {
  std::vector<std::string> out;
  for (const auto& e : envs) out.push_back(e["cmd"]);
  return out;
}

}  // namespace

TEST_F(OnlineTest, KnownUserIsTakenWithoutRegistering) {
  Answer(server, {{"GET_USER", R"({"user_id": 17})"}});
  GSV::GOOGLE_ID = "g-1";
  NetCmd::RegistrationCheck();
  PumpAll();
  EXPECT_EQ(GSV::USER_ID, 17);
  auto env = Envelopes();
  ASSERT_EQ(env.size(), 1u);
  EXPECT_EQ(env[0]["param"]["google_id"], "g-1");
  // The envelope was built before the answer came, so it still carries the unregistered id 0.
  EXPECT_EQ(env[0]["uid"], 0);
  // Taking over a known id does not write the save.
  EXPECT_FALSE(folders.data.Exists("save_file.json"));
  GSV::GOOGLE_ID = "none";
}

TEST_F(OnlineTest, NewUserRegistersWithAFreshRecordWrittenTwice) {
  // A "user_id" of 0 means that the server does not know the player, and this is what leads to
  // REGISTER.
  Answer(server, {{"GET_USER", R"({"user_id": 0})"},
                  {"REGISTER", R"({"user_id": 42, "map_list": [3, 8]})"}});
  // A mark on the old record: it must be gone once registration has put a fresh one in its place.
  ConfDB::stat.run_app = 9;
  NetCmd::RegistrationCheck();
  // REGISTER is sent only after GET_USER has been answered, so wait for the id itself and then let
  // the rest finish.
  PumpUntil([&] { return GSV::USER_ID != 0; });
  PumpAll();
  EXPECT_EQ(Commands(Envelopes()), (std::vector<std::string>{"GET_USER", "REGISTER"}));
  EXPECT_EQ(GSV::USER_ID, 42);
  EXPECT_EQ(ConfDB::stat.user_id, 42);
  EXPECT_EQ(ConfDB::stat.user_maps, (std::vector<int32_t>{3, 8}));
  EXPECT_EQ(ConfDB::stat.run_app, 0);
  EXPECT_EQ(ConfDB::stat.app_version, 550);
  // Each save raises the version by one, so a fresh record written twice stands at 2.
  EXPECT_EQ(ConfDB::stat.ver, 2);
  EXPECT_EQ(log->Count("Registration success. UID: 42"), 1);
  // The answer is not written by itself.
  EXPECT_EQ(eng::Json::parse(folders.data.Read("save_file.json"))["user_id"], 0);
}

TEST_F(OnlineTest, IdsNoPlayerCanHaveAreRefused) {
  // GET_USER: an id past 64 bits is no answer at all (registering would replace the save).
  Answer(server, {{"GET_USER", R"({"user_id": 1e300})"}});
  ConfDB::stat.run_app = 9;
  NetCmd::RegistrationCheck();
  PumpAll();
  EXPECT_EQ(Commands(Envelopes()), (std::vector<std::string>{"GET_USER"}));
  EXPECT_EQ(GSV::USER_ID, 0);
  // The mark survives, so the record was not replaced.
  EXPECT_EQ(ConfDB::stat.run_app, 9);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "\"user_id\" is not a usable id"), 1);

  // REGISTER: the id must be 32-bit; map ids that are not are dropped.
  for (const char* answer :
       {R"({"user_id": 1e300, "map_list": [1]})", R"({"user_id": 4294967296, "map_list": [1]})"}) {
    SCOPED_TRACE(answer);
    Answer(server, {{"REGISTER", answer}});
    NetCmd::Registration();
    PumpAll();
    EXPECT_EQ(GSV::USER_ID, 0);
    EXPECT_EQ(ConfDB::stat.user_id, 0);
    // The map list in both answers is valid, yet the maps stay at their defaults: a bad id refuses
    // the whole answer. 4294967296 is 2^32, which would become 0 if it were cut to 32 bits.
    EXPECT_EQ(ConfDB::stat.user_maps, UserStatInfo{}.user_maps);
  }
  // 1e300 and -3e10 are outside the 32-bit range and 2.5 is not whole, so only 7 and 9 remain, in
  // their order.
  Answer(server, {{"REGISTER", R"({"user_id": 5, "map_list": [1e300, 7, -3e10, 2.5, 9]})"}});
  NetCmd::Registration();
  PumpUntil([&] { return GSV::USER_ID != 0; });
  EXPECT_EQ(GSV::USER_ID, 5);
  EXPECT_EQ(ConfDB::stat.user_maps, (std::vector<int32_t>{7, 9}));
}

TEST_F(OnlineTest, StatisticsGoUpOnlyForARegisteredPlayer) {
  // An upload needs both a registered id and a true argument. The first save lacks the id, the
  // second the argument, and the third has both.
  ConfDB::SaveStat(true);
  PumpAll();
  EXPECT_TRUE(Envelopes().empty());
  GSV::USER_ID = 5;
  ConfDB::SaveStat(false);
  PumpAll();
  EXPECT_TRUE(Envelopes().empty());
  ConfDB::SaveStat(true);
  PumpAll();
  auto env = Envelopes();
  ASSERT_EQ(env.size(), 1u);
  EXPECT_EQ(env[0]["cmd"], "UPLOAD_USER_STAT");
  EXPECT_EQ(env[0]["uid"], 5);
  // The two saves that were not uploaded raised the version as well, so the first upload already
  // carries 3.
  EXPECT_EQ(env[0]["param"]["save_ver"], 3);
  EXPECT_EQ(env[0]["param"]["save"], eng::Json::parse(folders.data.Read("save_file.json")));
}

TEST_F(OnlineTest, DownloadedSaveReplacesTheFileOnly) {
  Answer(server, {{"DOWNLOAD_SAVE", R"({"save_file": {"ver": 30, "run_app": 12}})"}});
  ConfDB::stat.ver = 4;
  NetCmd::DownloadSave();
  PumpAll();
  // The request tells the server which version the player has.
  EXPECT_EQ(Envelopes()[0]["param"]["save_version"], 4);
  EXPECT_EQ(eng::Json::parse(folders.data.Read("save_file.json"))["run_app"], 12);
  // The record in memory keeps version 4 while the file now holds 30: the two differ until the
  // save is read again.
  EXPECT_EQ(ConfDB::stat.ver, 4);
  EXPECT_EQ(log->Count("++++++ UPDATE SAVE"), 1);
}

TEST_F(OnlineTest, DownloadSaveOfAnotherUserAsksForAnyVersion) {
  Answer(server, {{"DOWNLOAD_SAVE", R"({"other": 1})"}});
  ConfDB::stat.user_id = 3;
  NetCmd::DownloadSave();
  PumpAll();
  // The record belongs to user 3 while the current id is 0, so its version means nothing for this
  // player and -1 is sent instead.
  EXPECT_EQ(Envelopes()[0]["param"]["save_version"], -1);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "DownloadSave> save.user_id not eq SID"), 1);
  // An answer without "save_file" leaves the disk alone.
  EXPECT_FALSE(folders.data.Exists("save_file.json"));
}

TEST_F(OnlineTest, WithoutTheOnlineServicesASaveStaysLocal) {
  // Without this hook nothing is sent, even with a registered id and a true argument, the pair
  // that uploads in the statistics test.
  ConfDB::uploadStat = nullptr;
  GSV::USER_ID = 5;
  ConfDB::SaveStat(true);
  PumpAll();
  EXPECT_TRUE(Envelopes().empty());
  EXPECT_EQ(eng::Json::parse(folders.data.Read("save_file.json"))["ver"], 1);
}
