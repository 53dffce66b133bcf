// What the PostgreSQL store adds to the SQLite one: a schema found on the
// server is checked before use, and a server that goes away answers 503
// until it is back, without taking the collector down.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "analytics/session_request.h"
#include "server/collector/collector.h"
#include "server/collector/session_store.h"
#include "server/postgres_server.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace bookar::test_support {
namespace {

constexpr const char* secret = "Pg-S3cret!";

TEST(CollectorPostgres, ASchemaOfAnotherShapeIsRefused) {
    // All columns but the hash, so that a case can add a hash column with one flaw and have
    // everything else in order.
    const std::string columns =
        "id BIGSERIAL PRIMARY KEY, received_at TIMESTAMPTZ NOT NULL DEFAULT now(), app_name TEXT, os TEXT, "
        "country TEXT, ip TEXT, marker TEXT, timer TEXT, timer_seconds BIGINT, counter BIGINT, device TEXT, "
        "date TEXT, shared BIGINT";
    struct Case {
        const char* name;
        std::string table, reason;
    };
    // The first table lacks nearly all columns, but the message names just one of them.
    const Case cases[] = {
        {"a column missing", "id BIGINT, hash TEXT UNIQUE", "the table sessions has no column app_name"},
        {"a column of another type", columns + ", hash BYTEA UNIQUE", "the column sessions.hash is bytea, not text"},
        {"no unique key", columns + ", hash TEXT", "the column sessions.hash has no unique key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table has the same name in every case, so each case needs a database of its own.
        const std::string name = sharedPostgres().createDatabase();
        sharedPostgres().run(name, "CREATE TABLE sessions (" + c.table + ")");
        try {
            collector::SessionStore store(sharedPostgres().address(name));
            // Reached when the constructor did not throw. This failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "opened";
        } catch (const collector::StoreError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot set up the database: " + c.reason);
        }
    }
}

TEST(CollectorPostgres, AnUnreachableServerIsAClearError) {
    const TempFolder nobodyListens;
    try {
        // libpq takes a host that begins with a slash as the folder of a Unix socket. The new
        // folder holds no socket, so connecting fails without any network.
        collector::SessionStore store("postgresql:///sessions?host=" + nobodyListens.path.string());
        ADD_FAILURE() << "opened";
    } catch (const collector::DatabaseUnavailable& e) {
        // Only the beginning is compared, as the rest depends on the client library and the
        // folder's name. An exception of an unrelated type would not be caught here and would fail
        // the test.
        EXPECT_TRUE(std::string(e.what()).starts_with("cannot reach the database: ")) << e.what();
    }
}

TEST(CollectorPostgres, ALostServerAnswers503UntilItIsBack) {
    PostgresServer& server = sharedPostgres();
    // Opened while the server is up and kept through the outage, so the same store has to recover
    // later.
    collector::SessionStore store(server.address(server.createDatabase()));
    // Serving again for the tests after this one, also when this one fails.
    struct Restart {
        PostgresServer& server;
        // True just while the server is down, so the destructor does not start one that is already
        // running.
        bool stopped = false;
        ~Restart() {
            if (stopped) server.start();
        }
    } restart{server};
    collector::Collector collector(store, secret);
    // Binding comes before the thread starts, so the chosen port is known here; run() then blocks
    // in its own thread until stop().
    const int port = collector.bind("127.0.0.1", 0);
    std::jthread serving([&] { collector.run(); });
    waitUntil([&] { return collector.isRunning(); }, "the collector to listen");
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    int32_t counter = 1;
    // The counter rises with each call, so no request repeats an earlier one and the rows stored
    // can be compared with the answers.
    auto send = [&] {
        const SessionValues values{"bookar", "Android", "Germany", "127.0.0.1", "Earth", 60.0f, counter++,
                                   "Desktop", "20261223080000", 0};
        return client.Get(sessionAddress(std::string(collector::Collector::path) + "?", values, secret));
    };

    // Stores one row first, so the store has worked with the server before it goes away.
    ASSERT_EQ(send()->status, 200);
    server.stop();
    restart.stopped = true;
    // Twice, as the collector must still be answering after a first failed request.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        auto answer = send();
        // An empty result would mean that the connection broke. The collector has to give a real
        // answer while its database is away.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 503);
        EXPECT_TRUE(answer->body.starts_with("unavailable: the totals could not be stored now: cannot reach the database: "))
            << answer->body;
    }
    server.start();
    restart.stopped = false;
    // The connections kept from before are gone: the next request makes a new one.
    auto answer = send();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Four requests were sent, with counters 1 to 4. The first and last are stored; the two
    // answered 503 left no row, not even after the server's return.
    EXPECT_EQ(store.records().size(), 2u);
    // Ends run(), without which the join of the serving thread at the end of the test would wait
    // forever.
    collector.stop();
}

}  // namespace
}  // namespace bookar::test_support
