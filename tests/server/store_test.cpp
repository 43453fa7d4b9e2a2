// The store's own rules, run in process against SQLite and, in the PostgreSQL run, against a
// fresh database of the test cluster: migrations, shared buckets, uploads at the same moment,
// published versions and a connection that is cut.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "server/flags.h"
#include "server/store/open_store.h"
#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"
#include "server_harness.h"

namespace {

using namespace srvtest;

// Runs SQL that writes, on a SQLite file or a PostgreSQL URL.
void Write(const std::string& db, const std::string& sql) {
  if (srv::IsPostgresUrl(db)) {
    PGconn* c = PQconnectdb(db.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    std::string why = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    ASSERT_TRUE(ok) << sql << ": " << why;
    return;
  }
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(h);
  ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// A store of the run's kind, with a database of its own for each test.
class StoreTest : public ::testing::Test {
protected:
  bool Postgres() const { return OnPostgres(); }

  TempDir dir_;
  std::string db_ = DbOf(dir_.path());  // what --db would be
};

TEST_F(StoreTest, AFailedMigrationLeavesTheDatabaseAsItWas) {
  // The first migration goes through; the second makes a table, then fails halfway.
  auto list = [](const auto& exec) {
    return std::vector<srv::Migration>{
        {1, "first", [exec] { exec("CREATE TABLE kept(x INTEGER)"); }},
        {2, "second",
         [exec] {
           exec("CREATE TABLE dropped(x INTEGER)");
           exec("INSERT INTO no_such_table VALUES(1)");
         }},
    };
  };
  try {
    if (Postgres())
      srv::PostgresStore(db_, list);
    else
      srv::SqliteStore(db_, list);
    FAIL() << "the broken migration was taken";
  } catch (const srv::StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("migration 2 (second) failed"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Query(db_, "SELECT version FROM schema_version")[0][0], "1");
  EXPECT_EQ(CountRows(db_, "kept"), 0);
  EXPECT_THROW(CountRows(db_, "dropped"), std::exception);
}

TEST_F(StoreTest, SchemaIsMadeOnceAndANewerOneIsRefused) {
  // Many connections opening a new database at once: one migrates, the others wait for it.
  std::vector<std::thread> openers;
  std::atomic<int> failed{0};
  for (int i = 0; i < 6; ++i)
    openers.emplace_back([&] {
      try {
        srv::OpenStore(db_)->Ping();
      } catch (const std::exception& e) {
        ++failed;
        ADD_FAILURE() << e.what();
      }
    });
  for (auto& t : openers) t.join();
  EXPECT_EQ(failed, 0);
  auto versions = Query(db_, "SELECT version FROM schema_version");
  ASSERT_EQ(versions.size(), 1u);
  const std::string current = versions[0][0];

  // A server older than the database must not write into a schema it does not know.
  Write(db_, "UPDATE schema_version SET version = 999");
  try {
    srv::OpenStore(db_);
    FAIL() << "a newer schema was opened";
  } catch (const srv::StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
  Write(db_, "UPDATE schema_version SET version = " + current);
  EXPECT_NO_THROW(srv::OpenStore(db_));
}

TEST_F(StoreTest, BucketsAreSharedByEveryConnection) {
  auto a = srv::OpenStore(db_);
  auto b = srv::OpenStore(db_);
  const srv::RateRule rule{4, 1.0 / 60};  // four at once, then one a minute
  int allowed = 0;
  for (int i = 0; i < 8; ++i)
    allowed += (i % 2 ? a : b)->TakeToken("1.2.3.4 REGISTER", rule).allowed;
  EXPECT_EQ(allowed, 4);
  srv::RateVerdict refused = a->TakeToken("1.2.3.4 REGISTER", rule);
  EXPECT_FALSE(refused.allowed);
  EXPECT_GT(refused.retryAfterSeconds, 50);
  EXPECT_LE(refused.retryAfterSeconds, 60);
  // Another key has a bucket of its own.
  EXPECT_TRUE(b->TakeToken("5.6.7.8 REGISTER", rule).allowed);
}

TEST_F(StoreTest, UploadsAtTheSameMomentStayUnderTheQuota) {
  srv::UploadLimits limits;
  const std::string level(1000, 'x');
  limits.addressBytesPerHour = 10 * 1000;
  std::atomic<int> stored{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&] {
      auto store = srv::OpenStore(db_);
      for (int i = 0; i < 6; ++i) {
        srv::MapUpload u;
        u.mapId = i;
        u.data = level;
        u.client = "9.9.9.9";
        srv::MapAdded added = store->AddMap(u, limits);
        if (added.refused == srv::MapAdded::Refusal::None) {
          ++stored;
        } else {
          EXPECT_EQ(added.refused, srv::MapAdded::Refusal::AddressQuota);
          EXPECT_GT(added.retryAfterSeconds, 3500);
        }
      }
    });
  for (auto& t : senders) t.join();
  EXPECT_EQ(stored, 10);
  EXPECT_EQ(CountRows(db_, "maps"), 10);
  EXPECT_EQ(Query(db_, "SELECT maps, bytes FROM map_usage")[0],
            (std::vector<std::string>{"10", "10000"}));
}

TEST_F(StoreTest, PublishedVersionsReplaceWholeGenerations) {
  auto store = srv::OpenStore(db_);
  srv::VersionStore* versions = store->Versions();
  if (!Postgres()) {
    // A SQLite server serves the versions of its content folder.
    EXPECT_EQ(versions, nullptr);
    return;
  }
  ASSERT_NE(versions, nullptr);
  EXPECT_EQ(versions->VersionGeneration("550"), std::nullopt);
  std::string binary("\x00\x01\xff{}", 5);
  int64_t first = versions->PublishVersion(
      "550", {{"file_list.json", R"(["a.json"])", "\"1\""}, {"a.json", binary, "\"2\""}});
  EXPECT_EQ(versions->VersionGeneration("550"), first);
  auto files = versions->VersionFiles("550", first);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "a.json");
  EXPECT_EQ(files[0].data, binary);
  EXPECT_EQ(files[0].etag, "\"2\"");

  // Another server's connection sees the new generation, and the old one's files are gone.
  auto other = srv::OpenStore(db_);
  int64_t second = versions->PublishVersion("550", {{"file_list.json", "[]", "\"3\""}});
  EXPECT_GT(second, first);
  EXPECT_EQ(other->Versions()->VersionGeneration("550"), second);
  EXPECT_TRUE(other->Versions()->VersionFiles("550", first).empty());
  EXPECT_EQ(other->Versions()->VersionFiles("550", second).size(), 1u);
  EXPECT_EQ(other->Versions()->VersionGeneration("551"), std::nullopt);
}

TEST_F(StoreTest, ACutConnectionIsOpenedAgainAtTheNextCall) {
  if (!Postgres()) GTEST_SKIP() << "a SQLite file has no connection to lose";
  auto store = srv::OpenStore(db_);
  int64_t id = store->AddPlayer("p", "g", "hash");
  // The database ends every other connection to this database, as a restart would.
  Write(db_,
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
        " WHERE datname = current_database() AND pid <> pg_backend_pid()");
  // The call that meets the cut fails (its effect is unknown); the next one reconnects and
  // finds its prepared statements again.
  try {
    store->FindPlayer("g");
  } catch (const srv::StorageError&) {
  }
  EXPECT_EQ(store->FindPlayer("g"), id);
  EXPECT_TRUE(store->StoreSave(id, 1, "{}"));
}

TEST(StoreNames, ThePasswordOfAUrlIsNeverShown) {
  struct Case {
    std::string db, shown;
  };
  const Case cases[] = {
      {"/var/lib/monowheel/server.db", "/var/lib/monowheel/server.db"},
      {"postgresql://game@db.local:5432/monowheel", "postgresql://game@db.local:5432/monowheel"},
      {"postgresql://game:s3cret@db.local/monowheel", "postgresql://game:***@db.local/monowheel"},
      {"postgres://game:p%40ss@10.0.0.5:6432/mw?sslmode=require",
       "postgres://game:***@10.0.0.5:6432/mw?sslmode=require"},
      {"postgresql://db.local/mw?user=game&password=s3cret&sslmode=require",
       "postgresql://db.local/mw?user=game&password=***&sslmode=require"},
      {"postgresql://db.local/mw?password=s3cret", "postgresql://db.local/mw?password=***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(srv::DescribeDb(c.db), c.shown) << c.db;
    EXPECT_EQ(srv::DescribeDb(c.db).find("s3cret"), std::string::npos);
  }
  EXPECT_TRUE(srv::IsPostgresUrl("postgresql://x/y"));
  EXPECT_TRUE(srv::IsPostgresUrl("postgres://x/y"));
  EXPECT_FALSE(srv::IsPostgresUrl("postgresql.db"));
  EXPECT_FALSE(srv::IsPostgresUrl("./postgresql://x"));
}

}  // namespace

TEST(StoreNames, APostgresqlServerStartsMoreWorkersUnlessTold) {
  struct Case {
    std::vector<std::string> args;
    int threads;
  };
  const Case cases[] = {
      {{"--db", "/tmp/x.db"}, 4},
      {{"--db", "postgresql://game@db/mw"}, 16},
      {{"--db", "postgres://game@db/mw", "--threads", "3"}, 3},
      {{"--threads", "7", "--db", "/tmp/x.db"}, 7},
  };
  for (const Case& c : cases) {
    auto parsed = srv::ParseServerFlags(c.args);
    ASSERT_TRUE(parsed.flags) << parsed.error;
    EXPECT_EQ(parsed.flags->threads, c.threads) << c.args[1];
  }
}
