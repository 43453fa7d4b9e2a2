// The file port and publishing: what is served, what never is, and the swap of a version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "server/file_serving.h"
#include "server_harness.h"

namespace {

using namespace srvtest;
namespace fs = std::filesystem;

// Covers the way from a requested path to a file's bytes, and the way files get into the content
// folder. The path rules are checked first by calling the normaliser directly; the fixture then
// lays out one version folder, with links leading inside and outside it, and asks a running server
// for good names, cached copies and escapes. The last test runs the publish command on a package
// folder and inspects the result on disk, without starting a server. Empty and "." parts of a path
// are dropped, but ".." is refused outright and never resolved.
TEST(FilePathRules, NormaliseKeepsNamesInsideTheVersion) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  };
  for (Case c :
       {Case{"/550/file_list.json", "550/file_list.json"},
        Case{"550//sub/./a.json", "550/sub/a.json"}, Case{"/550/sub/../../db", nullptr},
        Case{"/550/..", nullptr}, Case{"/../550/a", nullptr}, Case{"/550/.hidden", nullptr},
        Case{"/.550.new-1/a.json", nullptr}, Case{"/550/a\\..\\b", nullptr}, Case{"/550", nullptr},
        Case{"/550/", nullptr}, Case{"/", nullptr}}) {
    auto got = srv::NormaliseFilePath(c.in);
    if (c.out)
      EXPECT_EQ(got.value_or("<refused>"), c.out) << c.in;
    else
      EXPECT_FALSE(got) << c.in << " -> " << *got;
  }
  // The length is given because the text holds a zero byte. Without it the string would end there
  // and become "/550/a", an ordinary name.
  EXPECT_FALSE(srv::NormaliseFilePath(std::string("/550/a\0b", 8)));
}

class FilePortTest : public ::testing::Test {
protected:
  TempDir dir;
  ServerProcess server{dir.path()};
  // Depends on the server member, which in turn needs the folder, so these three must keep their
  // order.
  fs::path v = server.content() / "550";

  // The server is already running when these files are written, so it has to find them without a
  // restart.
  void SetUp() override {
    WriteFile(v / "file_list.json", R"(["game_props.json","levels/101.json"])");
    WriteFile(v / "game_props.json", R"({"speed":3})");
    WriteFile(v / "levels/101.json", R"({"sid":101})");
    // Lies beside the content, not in it. Its word "secret" is what the escape test looks for in
    // answers.
    WriteFile(dir.path() / "outside.json", R"({"secret":1})");
    fs::create_symlink(dir.path() / "outside.json", v / "link_out.json");
    // A relative link target is resolved from the link's own folder, so this one stays inside the
    // version.
    fs::create_symlink("game_props.json", v / "link_in.json");
  }
};

TEST_F(FilePortTest, ServesVersionFilesAsJson) {
  RawReply r = Get(server.filePort(), "/550/levels/101.json");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"sid":101})");
  EXPECT_EQ(r.headers["content-type"], "application/json");
  EXPECT_EQ(Get(server.filePort(), "/550//levels/./101.json").body, R"({"sid":101})");
  // An escaped slash is decoded before the path is split, so it separates folders like a plain
  // one.
  EXPECT_EQ(Get(server.filePort(), "/550/levels%2F101.json").body, R"({"sid":101})");
  // A link that stays inside the version folder is just another name for its file.
  EXPECT_EQ(Get(server.filePort(), "/550/link_in.json").body, R"({"speed":3})");
  RawReply head =
      SendRaw(server.filePort(),
              "HEAD /550/game_props.json HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.status, 200);
  // The length of {"speed":3}, which is 11 bytes: HEAD announces the size GET would send.
  EXPECT_EQ(head.headers["content-length"], "11");
}

TEST_F(FilePortTest, IfNoneMatchWithTheFilesTagIsA304WithoutABody) {
  RawReply first = Get(server.filePort(), "/550/game_props.json");
  const std::string tag = first.headers["etag"];
  // The tag must be a quoted string with something between the quotes, and not a weak one, which
  // would begin with W. The size check keeps front() from being called on an empty string.
  ASSERT_EQ(tag.size() > 2 ? tag.front() : ' ', '"') << tag;
  EXPECT_EQ(Get(server.filePort(), "/550/game_props.json").headers["etag"], tag);
  std::string other = Get(server.filePort(), "/550/levels/101.json").headers["etag"];
  EXPECT_NE(other, tag);

  struct Case {
    std::string ifNoneMatch;
    int status;
  };
  // All on one kept-alive connection: a 304 must not throw the next answer out of step.
  RawConnection c(server.filePort());
  // A match counts in weak form, anywhere in a list, or as "*". An unknown tag or another file's
  // tag gets the full body. The last row asks for a 304 again right after two full answers.
  for (const Case& k : {Case{tag, 304}, Case{"W/" + tag, 304}, Case{"\"x\", " + tag, 304},
                        Case{"*", 304}, Case{"\"x\"", 200}, Case{other, 200}, Case{tag, 304}}) {
    c.Send("GET /550/game_props.json HTTP/1.1\r\nHost: a\r\nIf-None-Match: " + k.ifNoneMatch +
           "\r\n\r\n");
    RawReply r = c.Read();
    EXPECT_EQ(r.status, k.status) << k.ifNoneMatch;
    EXPECT_EQ(r.headers["etag"], tag) << k.ifNoneMatch;
    EXPECT_EQ(r.body, k.status == 304 ? "" : R"({"speed":3})") << k.ifNoneMatch;
    // If a 304 carried a length, a client might wait for bytes that never come, so the header must
    // be absent here.
    EXPECT_EQ(r.headers.count("content-length"), k.status == 304 ? 0u : 1u) << k.ifNoneMatch;
  }
  // Follows a 304 on the same connection, so stray bytes from that answer would show up in this
  // one.
  c.Send("GET /550/levels/101.json HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_EQ(c.Read().body, R"({"sid":101})");

  // A file written anew has a new tag, so the old one gets the new body.
  WriteFile(v / "game_props.json", R"({"speed":45})");
  RawReply changed = SendRaw(
      server.filePort(), "GET /550/game_props.json HTTP/1.1\r\nHost: a\r\nIf-None-Match: " + tag +
                             "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, R"({"speed":45})");
  EXPECT_NE(changed.headers["etag"], tag);
}

TEST_F(FilePortTest, EscapesAndNonFilesAre404) {
  std::string db = server.db();
  // Dots are tried plain and escaped, along with a link leading out, a folder, a missing file, an
  // unpublished version, a bare version and an escaped zero byte. All get the same 404, so the
  // answer does not reveal whether something exists there.
  for (const std::string& target :
       {std::string("/550/../server.db"), std::string("/550/%2e%2e/server.db"),
        std::string("/550/..%2fserver.db"), std::string("/550/link_out.json"), "/" + db,
        "/550/" + db, std::string("/550/levels"), std::string("/550/missing.json"),
        std::string("/551/game_props.json"), std::string("/550"), std::string("/550/%00.json"),
        std::string("/%2e%2e/%2e%2e/etc/passwd")}) {
    RawReply r = SendRaw(server.filePort(),
                         "GET " + target + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(r.status, 404) << target << ": " << r.body;
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
  }
}

TEST(Publish, CopiesTheListedFilesAndSwapsVersionsWhole) {
  TempDir dir;
  fs::path pkg = dir.path() / "pkg";
  fs::path content = dir.path() / "content";
  WriteFile(pkg / "file_list.json", R"(["a.json","sub/b.json"])");
  WriteFile(pkg / "a.json", R"({"a":1})");
  WriteFile(pkg / "sub/b.json", R"({"b":1})");
  WriteFile(pkg / "not_listed.json", R"({})");
  // Returns the command's exit status and, if a string is passed, fills it with the output. It
  // reads the package anew on each call, so the test changes the files in between.
  auto publish = [&](std::string* out = nullptr) {
    return RunServerCommand(
        {"publish", "--content", content.string(), "--version", "550", "--from", pkg.string()},
        out);
  };
  ASSERT_EQ(publish(), 0);
  EXPECT_EQ(ReadFile(content / "550/sub/b.json"), R"({"b":1})");
  EXPECT_FALSE(fs::exists(content / "550/not_listed.json"));

  // A new version replaces the old one whole: files it no longer lists are gone.
  WriteFile(pkg / "file_list.json", R"(["a.json"])");
  WriteFile(pkg / "a.json", R"({"a":2})");
  ASSERT_EQ(publish(), 0);
  EXPECT_EQ(ReadFile(content / "550/a.json"), R"({"a":2})");
  // The whole subfolder must go, not just the file in it.
  EXPECT_FALSE(fs::exists(content / "550/sub"));

  // A broken package changes nothing: a missing file, a name that escapes, a list that is no list.
  for (const char* list :
       {R"(["a.json","gone.json"])", R"(["../escape.json"])", R"(["/etc/passwd"])", R"({"a":1})"}) {
    WriteFile(pkg / "file_list.json", list);
    std::string out;
    // A refused package must end with status 1 and print something, while the published list stays
    // that of the second version.
    EXPECT_EQ(publish(&out), 1) << list;
    EXPECT_FALSE(out.empty()) << list;
    EXPECT_EQ(ReadFile(content / "550/a.json"), R"({"a":2})") << list;
    EXPECT_EQ(ReadFile(content / "550/file_list.json"), R"(["a.json"])") << list;
  }
  // Nothing is left of the staging folders.
  int entries = 0;
  // The iterator also returns names that begin with a dot, so hidden leftovers would be counted.
  // The single entry allowed is the 550 folder.
  for ([[maybe_unused]] auto& e : fs::directory_iterator(content)) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(RunServerCommand({"publish", "--content", content.string(), "--version", "..", "--from",
                              pkg.string()}),
            1);
}

}  // namespace
