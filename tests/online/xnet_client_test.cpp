// The server client: the envelope, its encoding, asynchronous commands and file fetches.
#include "src/online/xnet_client.h"

#include "engine/json/json.h"
#include "src/core/g.h"
#include "src/online/net_cmd.h"
#include "src/online/server_settings.h"
#include "tests/online/online_fixture.h"

using testsupport::HttpReply;
using testsupport::HttpRequest;

// Checks how XNetClient turns a command into a request and brings the answer back. The two
// envelope tests call its static builders directly and need no server. The others use OnlineTest's
// loopback server: POST2 or GET_FILE starts a request, PumpUntil or PumpAll drives the network
// step, and the handlers run from there. Failures found before sending are the exception, as they
// reach the error handler inside the call itself. Most outcomes are read from counters set by the
// handlers and from the captured log.
TEST(XNetEnvelope, KeysInOrderCompactWithUidAndVersion) {
  testsupport::ResetGameStatics();
  eng::Json p = eng::Json::parse(R"({"map_id": 3, "ver": 1, "data": {"objects": {}}})");
  // The keys must keep the order in which they were given: sorted by name, "data" would come
  // before "map_id".
  EXPECT_EQ(
      XNetClient::BuildEnvelope("UPLOAD_MAP", p),
      R"({"cmd":"UPLOAD_MAP","param":{"map_id":3,"ver":1,"data":{"objects":{}}},"uid":0,"app_ver":550})");
  // The uid is read when the envelope is built, so a change of the static shows in the next one.
  GSV::USER_ID = 17;
  EXPECT_EQ(XNetClient::BuildEnvelope("GET_USER", eng::Json::object()),
            R"({"cmd":"GET_USER","param":{},"uid":17,"app_ver":550})");
  // There is no fixture here to reset the statics, so the id is put back by hand.
  GSV::USER_ID = 0;
}

// An unescaped & would begin another parameter, # would end the query, + can be read as a space
// and % starts an escape, so these four are encoded, while = and : pass as they are. Text beyond
// ASCII is escaped byte by byte: the two-byte letter becomes %D0%AF.
TEST(XNetEnvelope, EncodingLeavesNothingThatCutsTheQuery) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {R"({"a":"x y"})", "%7B%22a%22:%22x%20y%22%7D"},
      {"a&b=c#d+e%f", "a%26b=c%23d%2Be%25f"},
      {"[1,2]", "%5B1,2%5D"},
      {"\xD0\xAF", "%D0%AF"},
      {"safe-._~!$'()*,;:@/?", "safe-._~!$'()*,;:@/?"},
  };
  for (const auto& c : cases) EXPECT_EQ(XNetClient::EncodeQueryValue(c.in), c.out) << c.in;
  // The slashes stay, since they separate the parts of the path; only the space is escaped.
  EXPECT_EQ(XNetClient::EncodePath("550/maps/a b.json"), "550/maps/a%20b.json");
}

TEST_F(OnlineTest, LevelWhoseTextsHoldQuerySignsArrivesWhole) {
  eng::Json level = eng::Json::parse(R"({"sid": 7, "msgList": [
      {"text": "fish & chips #1 + 50% off = deal?", "distance": 5, "ttl": 1},
      {"text": "Привет, \"мир\" {}", "distance": 9, "ttl": 1}], "objects": {"coin": [[0, 10]]}})");
  NetCmd::UploadUserMap(7, 2, level);
  PumpAll();
  auto env = Envelopes();
  ASSERT_EQ(env.size(), 1u);
  EXPECT_EQ(env[0]["cmd"], "UPLOAD_MAP");
  EXPECT_EQ(env[0]["param"]["map_id"], 7);
  EXPECT_EQ(env[0]["param"]["ver"], 2);
  // Comparing the whole level shows that the encoding is undone exactly, including the Cyrillic
  // text and the quotes within a string.
  EXPECT_EQ(env[0]["param"]["data"], level);
  // The query holds exactly one parameter.
  EXPECT_EQ(server.Received()[0].query.find('&'), std::string::npos);
}

TEST_F(OnlineTest, CommandAnswersArriveThroughTheFrameStep) {
  server.Handle("/", [](const HttpRequest& r) {
    eng::Json env = eng::Json::parse(r.QueryParam("data"));
    // Holds one answer back for 100 ms, so that the two commands overlap.
    if (env["cmd"] == "SLOW") std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The key and the value have no quotes, so this also relies on the client's lenient parsing.
    return HttpReply{200, "{answer: " + env["cmd"].get<std::string>() + "}"};
  });
  std::vector<std::string> answers;
  int errors = 0;
  XNetClient().POST2(
      "SLOW", eng::Json::object(), [&](const eng::Json& a) { answers.push_back(a["answer"]); },
      [&] { ++errors; });
  XNetClient().POST2(
      "FAST", eng::Json::object(), [&](const eng::Json& a) { answers.push_back(a["answer"]); },
      [&] { ++errors; });
  // Nothing can have arrived yet, however fast the server is, because answers are delivered only
  // by pumping.
  EXPECT_TRUE(answers.empty());
  PumpUntil([&] { return answers.size() == 2; });
  // The order of arrival is not promised, so it is taken out of the comparison.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"FAST", "SLOW"}));
  EXPECT_EQ(errors, 0);
}

TEST_F(OnlineTest, FailedCommandsWarnOnceAndCallTheErrorHandler) {
  // The server does answer, but a status of 500 makes it a failure: the body never reaches the
  // answer handler.
  server.Serve("/", "oops", 500);
  int errors = 0, answers = 0;
  XNetClient().POST2(
      "UPLOAD_MAP", eng::Json::object(), [&](const eng::Json&) { ++answers; }, [&] { ++errors; });
  PumpAll();
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "NET.POST [ UPLOAD_MAP ]. "), 1);
}

TEST_F(OnlineTest, WithoutANetworkACommandWarnsOnceAndNothingHangs) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  auto start = std::chrono::steady_clock::now();
  // Both handlers are null, so the failure must get by without either.
  XNetClient().POST2("UPLOAD_MAP", eng::Json::object(), nullptr, nullptr);
  PumpAll();
  // PumpUntil gives up after 5 s. A limit of 4 s therefore shows that the request ended by itself
  // and not that the pump stopped waiting.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "NET.POST [ UPLOAD_MAP ]. "), 1);
}

TEST_F(OnlineTest, UnknownHostFailsBeforeSending) {
  testsupport::ScopedServerSettings nowhere(nullptr);
  // The ending .invalid is reserved and never resolves, so the lookup fails on any machine.
  ServerSettings::host = "no-such-host.invalid";
  int errors = 0, failures = 0;
  XNetClient().POST2("GET_USER", eng::Json::object(), nullptr, [&] { ++errors; });
  EXPECT_EQ(errors, 1);  // inside the call
  // A file fetch fails in the same way, before the call returns, but logs an error where a command
  // logs a warning.
  XNetClient().GET_FILE("550", "a.json", nullptr, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ a.json ]. cannot resolve"),
            1);
}

TEST_F(OnlineTest, GetFileParsesLenientlyAndReportsBadAnswers) {
  server.Serve("/550/ok.json", "{msg: hello}");
  // Cut off after the key: lenient parsing forgives missing quotes, not a missing value.
  server.Serve("/550/bad.json", "{\"msg\": ");
  eng::Json got;
  int failures = 0;
  XNetClient().GET_FILE(
      "550", "ok.json", [&](const eng::Json& j) { got = j; }, [&] { ++failures; });
  XNetClient().GET_FILE(
      "550", "bad.json", [&](const eng::Json&) { FAIL() << "no answer expected"; },
      [&] { ++failures; });
  // An error raised by the handler itself counts as a failure too.
  XNetClient().GET_FILE(
      "550", "ok.json", [](const eng::Json&) { throw std::runtime_error("handler broke"); },
      [&] { ++failures; });
  // The answers come from the frames' network step, as the commands' do.
  EXPECT_EQ(failures, 0);
  PumpAll();
  EXPECT_EQ(got["msg"], "hello");
  // Three fetches give two failures: the broken file and the handler that throws. The first fetch
  // of ok.json succeeds.
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ bad.json ]. "), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ ok.json ]. handler broke"),
            1);
}

TEST_F(OnlineTest, ACommandThatCannotBeWrittenFailsBeforeSending) {
  int errors = 0;
  // The byte FF cannot occur in UTF-8, so the envelope cannot be written out as JSON text and
  // there is nothing to send.
  XNetClient().POST2("UPLOAD_MAP", eng::Json{{"name", "\xFF"}}, nullptr, [&] { ++errors; });
  EXPECT_EQ(errors, 1);  // inside the call
  EXPECT_EQ(log->Count(eng::log::Level::Warning, "NET.POST [ UPLOAD_MAP ]. "), 1);
  EXPECT_TRUE(server.Received().empty());
}

TEST_F(OnlineTest, HandlersThatThrowAreLoggedAndGoNoFurther) {
  server.Serve("/", "{ok: 1}");
  // Makes a handler that takes any arguments, so the same helper serves for answers, which get the
  // JSON, and for errors, which get nothing.
  auto broke = [](const char* what) {
    return [what](auto&&...) { throw std::runtime_error(what); };
  };
  XNetClient().POST2("GET_USER", eng::Json::object(), broke("answer broke"), nullptr);
  // The answer handler runs during this pumping, so an exception let through would come out here
  // and end the test.
  PumpAll();
  EXPECT_EQ(log->Count(eng::log::Level::Error, "NET.POST [ GET_USER ]. answer broke"), 1);

  testsupport::ScopedServerSettings nowhere(nullptr);
  ServerSettings::host = "no-such-host.invalid";
  // On an unknown host the error handler runs inside the call, so its exception would land on the
  // caller if it were not caught and logged.
  EXPECT_NO_THROW(
      XNetClient().POST2("GET_USER", eng::Json::object(), nullptr, broke("error broke")));
  EXPECT_NO_THROW(XNetClient().GET_FILE("550", "a.json", nullptr, broke("failure broke")));
  EXPECT_EQ(log->Count(eng::log::Level::Error, "NET.POST [ GET_USER ]. error broke"), 1);
  EXPECT_EQ(log->Count(eng::log::Level::Error, "XNetClient.GET_FILE [ a.json ]. failure broke"), 1);
}
