// The web build on the file port (--web) and the page's cross-origin calls (--allow-origin).
#include <gtest/gtest.h>

#include "server/flags.h"
#include "server_harness.h"

namespace {

using namespace srvtest;
namespace fs = std::filesystem;

// Runs a real server process on a small web folder and judges it by its raw HTTP replies. Each
// WebPortTest builds the folder first, then starts the server on it with two allowed origins, so
// no test sees another's files. Plain fetches go through Get; tests that need extra header lines
// or another method go through Request. The two WebFlags tests do without the running server: one
// calls the flag parser directly, the other runs the server command and expects it to give up at
// start.
constexpr const char* Page = "http://phone.test:8000";
// Not among the fixture's --allow-origin values, so replies to it must carry no access-control
// fields.
constexpr const char* Stranger = "http://elsewhere.test";

// The files differ on purpose: a script with a gzip copy beside it, a binary starting with a zero
// byte, a hidden file, and a link that leads out of the folder. outside.txt lies next to the
// folder, and its text is what the tests search refused replies for.
fs::path MakeWebFolder(const fs::path& dir) {
  fs::path web = dir / "web";
  WriteFile(web / "index.html", "<html>page</html>");
  WriteFile(web / "monowheel.js", "var plain;");
  WriteFile(web / "monowheel.js.gz", "gzipped-bytes");
  // The length is given because a string built from the bare literal would end at its leading zero
  // byte and be empty.
  WriteFile(web / "monowheel.wasm", std::string("\0asm", 4));
  WriteFile(web / "monowheel.data", "pack");
  WriteFile(web / "icon.png", "png");
  WriteFile(web / ".hidden", "no");
  WriteFile(dir / "outside.txt", "secret");
  // The link's own path is inside the folder, so only resolving it shows that its target is not.
  fs::create_symlink(dir / "outside.txt", web / "link_out.txt");
  return web;
}

// Takes header lines without line ends and adds them to the fixed ones; the extra CRLF at the end
// closes the header block.
RawReply Request(uint16_t port, const std::string& method, const std::string& target,
                 const std::vector<std::string>& lines) {
  std::string text =
      method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return SendRaw(port, text + "\r\n");
}

// A prefix test on lower-case names, the form in which the tests also look header fields up.
bool HasCorsField(const RawReply& r) {
  for (const auto& [name, value] : r.headers)
    if (name.rfind("access-control-", 0) == 0) return true;
  return false;
}

// Members are built in this order and destroyed in reverse: the folder must exist before the
// server gets its path, and the server object goes before the directory does.
class WebPortTest : public ::testing::Test {
protected:
  TempDir dir;
  fs::path web = MakeWebFolder(dir.path());
  ServerProcess server{
      dir.path(),
      {"--web", web.string(), "--allow-origin", Page, "--allow-origin", "https://second.test"}};
};

TEST_F(WebPortTest, ServesTheBuildWithItsContentTypes) {
  struct Case {
    const char* target;
    std::string body;
    const char* type;
  };
  for (const Case& c : {Case{"/", "<html>page</html>", "text/html; charset=utf-8"},
                        Case{"/index.html", "<html>page</html>", "text/html; charset=utf-8"},
                        Case{"/monowheel.js", "var plain;", "text/javascript"},
                        Case{"/monowheel.wasm", std::string("\0asm", 4), "application/wasm"},
                        Case{"/monowheel.data", "pack", "application/octet-stream"},
                        Case{"/icon.png", "png", "image/png"}}) {
    RawReply r = Get(server.filePort(), c.target);
    EXPECT_EQ(r.status, 200) << c.target;
    EXPECT_EQ(r.body, c.body) << c.target;
    EXPECT_EQ(r.headers["content-type"], c.type) << c.target;
    // no-cache lets a browser keep the file but makes it ask again before each use; the ETag
    // checked next is what it can ask with.
    EXPECT_EQ(r.headers["cache-control"], "no-cache") << c.target;
    EXPECT_FALSE(r.headers["etag"].empty()) << c.target;
  }
  // The game's version files are still the content folder's.
  WriteFile(server.content() / "550" / "file_list.json", "[]");
  // The file is written while the server runs, and must be found although --web now also answers
  // on this port.
  RawReply list = Get(server.filePort(), "/550/file_list.json");
  EXPECT_EQ(list.body, "[]");
  EXPECT_EQ(list.headers["content-type"], "application/json");
}

// Climbing out is tried plainly, percent-encoded and after a folder: /x/../../outside.txt goes
// into x, back to the web folder, then one above it. Refused and missing files get the same 404.
TEST_F(WebPortTest, NothingOutsideTheFolderNorHiddenIsServed) {
  for (const char* target : {"/../outside.txt", "/%2e%2e/outside.txt", "/x/../../outside.txt",
                             "/link_out.txt", "/.hidden", "/%2ehidden", "/missing.js"}) {
    RawReply r = Get(server.filePort(), target);
    EXPECT_EQ(r.status, 404) << target;
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
  }
}

// The plain and gzip files hold different text, so the body alone shows which one was sent.
TEST_F(WebPortTest, TheGzipCopyGoesOnlyToClientsThatTakeIt) {
  struct Case {
    const char* acceptEncoding;  // nullptr: none sent
    bool gzip;
  };
  // The second case needs coding names compared without regard to case and a weight of 0.5 taken
  // as consent; q=0 is an explicit refusal though gzip is named.
  for (Case c : {Case{"gzip, deflate, br", true}, Case{"br;q=1, GZIP;q=0.5", true},
                 Case{"gzip;q=0", false}, Case{"deflate", false}, Case{nullptr, false}}) {
    std::vector<std::string> lines;
    if (c.acceptEncoding) lines.push_back(std::string("Accept-Encoding: ") + c.acceptEncoding);
    RawReply r = Request(server.filePort(), "GET", "/monowheel.js", lines);
    // Streaming a null char pointer is undefined, so the case without the header needs a text of
    // its own for the messages.
    std::string what = c.acceptEncoding ? c.acceptEncoding : "(none)";
    EXPECT_EQ(r.body, c.gzip ? "gzipped-bytes" : "var plain;") << what;
    EXPECT_EQ(r.headers["content-encoding"], c.gzip ? "gzip" : "") << what;
    // The type describes the script, not the compressed copy.
    EXPECT_EQ(r.headers["content-type"], "text/javascript") << what;
    // A cache must keep the two apart, and the allowed origin's Vary joins this one.
    EXPECT_EQ(r.headers["vary"], "Accept-Encoding, Origin") << what;
  }
}

TEST_F(WebPortTest, PreflightsAreAnsweredForTheAllowedOriginsOnly) {
  for (uint16_t port : {server.commandPort(), server.filePort()}) {
    for (const char* origin : {Page, "https://second.test"}) {
      RawReply ok = Request(port, "OPTIONS", "/?data=x",
                            {std::string("Origin: ") + origin, "Access-Control-Request-Method: GET",
                             "Access-Control-Request-Headers: authorization"});
      EXPECT_EQ(ok.status, 204) << port << " " << origin;
      EXPECT_EQ(ok.headers["access-control-allow-origin"], origin);
      EXPECT_NE(ok.headers["access-control-allow-headers"].find("Authorization"),
                std::string::npos);
      EXPECT_NE(ok.headers["access-control-allow-methods"].find("POST"), std::string::npos);
      // The reply depends on who asks, so a shared cache must not hand one origin's answer to
      // another.
      EXPECT_NE(ok.headers["vary"].find("Origin"), std::string::npos);
    }
    // Another page, or the allowed one with a path or another scheme, is refused.
    for (const char* origin : {Stranger, "https://phone.test:8000", "http://phone.test"}) {
      RawReply no =
          Request(port, "OPTIONS", "/",
                  {std::string("Origin: ") + origin, "Access-Control-Request-Method: GET"});
      EXPECT_EQ(no.status, 403) << port << " " << origin;
      EXPECT_FALSE(HasCorsField(no)) << port << " " << origin;
    }
  }
}

TEST_F(WebPortTest, AnswersOfBothPortsNameAnAllowedOrigin) {
  // An unknown command, since the page must be able to read error replies too; the status is
  // therefore only compared, not fixed.
  std::string command = CommandTarget(R"({"cmd":"NO_SUCH","param":{},"uid":0,"app_ver":0})");
  for (auto [port, target] : {std::pair{server.commandPort(), command},
                              std::pair{server.filePort(), std::string("/monowheel.wasm")}}) {
    RawReply mine = Request(port, "GET", target, {std::string("Origin: ") + Page});
    EXPECT_NE(mine.status, 0);
    EXPECT_EQ(mine.headers["access-control-allow-origin"], Page) << port;
    // Without this field a browser hides the ETag of a cross-origin reply from the page's script.
    EXPECT_EQ(mine.headers["access-control-expose-headers"], "ETag") << port;
    EXPECT_NE(mine.headers["vary"].find("Origin"), std::string::npos) << port;
    RawReply other = Request(port, "GET", target, {std::string("Origin: ") + Stranger});
    // A stranger's plain GET is answered as usual; leaving the fields out is what makes the
    // browser withhold the reply from the page.
    EXPECT_EQ(other.status, mine.status) << port;
    EXPECT_FALSE(HasCorsField(other)) << port;
    EXPECT_FALSE(HasCorsField(Request(port, "GET", target, {}))) << port;
  }
}

TEST(WebFlags, OriginsMustBeBareSchemeAndHost) {
  struct Case {
    const char* origin;
    bool ok;
  };
  for (Case c : {Case{"http://localhost:8000", true}, Case{"https://game.example", true},
                 Case{"http://localhost:8000/", false}, Case{"localhost:8000", false},
                 Case{"ftp://x", false}, Case{"http://", false}, Case{"*", false}}) {
    // A good second origin follows each case, so a refusal can only come from the first, and on
    // success both must be kept in order.
    auto parsed = srv::ParseServerFlags({"--allow-origin", c.origin, "--allow-origin", "http://b"});
    EXPECT_EQ(parsed.flags.has_value(), c.ok) << c.origin << " " << parsed.error;
    if (parsed.flags) {
      EXPECT_EQ(parsed.flags->allowOrigins, (std::vector<std::string>{c.origin, "http://b"}));
    }
  }
}

TEST(WebFlags, AWebFolderThatIsNoFolderIsRefusedAtStart) {
  TempDir dir;
  WriteFile(dir.path() / "page.html", "<html></html>");
  for (const fs::path& web : {dir.path() / "missing", dir.path() / "page.html"}) {
    std::string output;
    int status = RunServerCommand(
        {"--db", (dir.path() / "db").string(), "--content", (dir.path() / "c").string(),
         "--command-port", "0", "--file-port", "0", "--web", web.string()},
        &output);
    EXPECT_EQ(status, 1) << output;
    // Status 1 could come from another failure, so the message is checked as well.
    EXPECT_NE(output.find("is not a folder"), std::string::npos) << output;
  }
}

}  // namespace
