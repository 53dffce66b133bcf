// The two service programs as a user starts them: their version, their one
// style of error (PROG: message; exit code 2 for bad usage, 1 for a
// failure), the secret the collector needs, and its totals table.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "server/collector/session_store.h"
#include "server/service_process.h"

namespace bookar::test_support {
namespace {

// Each program runs to its end through runProgram, which collects both streams from files in a
// scratch folder. The version must go to the output stream with nothing in the error stream.
TEST(ServicePrograms, SayTheirNameAndVersion) {
    for (const char* program : {"bookar-collector", "bookar-geolocation"}) {
        SCOPED_TRACE(program);
        Finished run = runProgram(program, {"--version"});
        EXPECT_EQ(run.exitCode, 0);
        // regex_match has to fit all of the output, not a part of it: "bookar-collector 1.2.3\n"
        // passes, while a missing newline, a second line or a version of two numbers fails.
        EXPECT_TRUE(std::regex_match(run.out, std::regex(std::string(program) + " [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(ServicePrograms, AnErrorIsOneLineWithTheProgramsNameAndItsExitCodeSaysWhich) {
    TempFolder folder;
    const std::string database = (folder.path / "sessions.sqlite3").string();
    // Ten characters and a newline, the length the error text below asks for, so the cases given
    // this file are about the port or the database path rather than the secret.
    folder.write("secret", "0123456789\n");
    folder.write("short-secret", "abc\n");
    const std::string secret = (folder.path / "secret").string();
    // The table from the source tree, so that in the port case the table exists and the port is
    // what the message has to name.
    const std::string places = std::string(BOOKAR_SOURCE_DIR) + "/server/geolocation/places.json";
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        int exitCode;
        std::string says;
    };
    // Each `says` is looked for as a part of the message, so the rest of the wording may change
    // without touching the table. Port 65536 is one more than the largest a 16-bit port number can
    // hold, 65535; "x" is no number at all.
    const Case cases[] = {
        // Bad usage.
        {"bookar-collector", {}, 2, "A subcommand is required"},
        {"bookar-collector", {"serv", "--database", database}, 2, "unknown subcommand serv"},
        {"bookar-collector", {"serve"}, 2, "--database is required"},
        {"bookar-collector", {"serve", "--database", database, "--port", "x", "--secret-file", secret}, 2, "--port"},
        {"bookar-collector", {"serve", "--database", database}, 2, "no analytics secret"},
        {"bookar-geolocation", {}, 2, "--table is required"},
        {"bookar-geolocation", {"--table", places, "--port", "65536"}, 2, "--port"},
        // Failures, also of a secret that cannot be used, as for the app.
        {"bookar-collector", {"serve", "--database", database, "--secret-file", (folder.path / "short-secret").string()},
         1, "must hold exactly 10 printable ASCII characters"},
        {"bookar-collector", {"serve", "--database", database, "--secret-file", (folder.path / "none").string()}, 1,
         "cannot be read"},
        {"bookar-collector", {"serve", "--database", (folder.path / "no/such.sqlite3").string(), "--secret-file", secret},
         1, "cannot open the database"},
        {"bookar-collector", {"totals", "--database", (folder.path / "none.sqlite3").string()}, 1, "no database at"},
        {"bookar-geolocation", {"--table", (folder.path / "none.json").string()}, 1, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + ::testing::PrintToString(c.arguments));
        Finished run = runProgram(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.starts_with(std::string(c.program) + ": ")) << run.err;
        // Exactly one newline, together with the prefix checked above, rules out a usage text or a
        // second message printed after the error.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // These are the bytes written to the short-secret file. The check runs for every case, but
        // it matters for the one that passes that file, where quoting the bad value in the message
        // would reveal it.
        EXPECT_EQ(run.err.find("abc"), std::string::npos) << "the secret is never printed";
        EXPECT_EQ(run.out, "");
    }
}

// Clients at once, as the app's sessions on one machine: each answer is
// written as a line of its own.
TEST(GeolocationProgram, WritesOneWholeLinePerAnswer) {
    // Port 0 lets the system pick a free port. The ServiceProcess constructor returns once it has
    // read the real number from the announcement, so service.port is set before the clients start.
    ServiceProcess service("bookar-geolocation",
                           {"--table", std::string(BOOKAR_SOURCE_DIR) + "/server/geolocation/places.json", "--port", "0"});
    constexpr int clients = 24, each = 100;
    {
        // A jthread joins when it is destroyed, so the end of this block waits for all the
        // clients. Without the block, the service could be stopped with requests still under way
        // and lines missing from the count.
        std::vector<std::jthread> running;
        for (int c = 0; c < clients; ++c)
            running.emplace_back([&] {
                // A client for each thread, so that requests from different threads overlap and
                // the service has to write its lines concurrently.
                httplib::Client client("127.0.0.1", service.port);
                for (int i = 0; i < each; ++i) {
                    auto answer = client.Get("/json.gp");
                    // The answer is tested before its status is read, because a failed request
                    // gives a result without a response.
                    EXPECT_TRUE(answer && answer->status == 200);
                }
            });
    }
    // stop waits for the process to end before its output is read, so the text is complete. It
    // also marks the process finished, which keeps the destructor from signalling it again.
    const Finished run = service.stop(SIGTERM);
    std::istringstream lines(run.out);
    std::string line;
    // The announcement is the first line; taking it off here leaves just the answers for the loop
    // to count.
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("listening on http://127.0.0.1:")) << line;
    int answers = 0;
    while (std::getline(lines, line)) {
        ++answers;
        // Two answers mixed into one line would fail this comparison, and lost or split ones would
        // change the count, which must be 24 * 100 = 2400.
        EXPECT_EQ(line, "answered 127.0.0.1: 200");
    }
    EXPECT_EQ(answers, clients * each);
}

// The program's outputs with the streams joined.
std::pair<int, std::string> runCollectorProgram(const std::vector<std::string>& arguments) {
    // The output stream comes first and the error stream after it, whatever the order in time. A
    // comparison with the whole text therefore also shows that nothing was written as an error.
    Finished run = runProgram("bookar-collector", arguments);
    return {run.exitCode, run.out + run.err};
}

TEST(CollectorProgram, NeedsASecretAndPrintsTotals) {
    TempFolder folder;
    const std::string database = (folder.path / "sessions.sqlite3").string();
    auto [code, output] = runCollectorProgram({"serve", "--database", database});
    EXPECT_EQ(code, 2);
    EXPECT_NE(output.find("no analytics secret"), std::string::npos) << output;

    folder.write("short-secret", "abc\n");
    std::tie(code, output) =
        runCollectorProgram({"serve", "--database", database, "--secret-file", (folder.path / "short-secret").string()});
    // Unusable, where none at all is bad usage.
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("must hold exactly 10 printable ASCII characters"), std::string::npos) << output;
    EXPECT_EQ(output.find("abc"), std::string::npos) << "the secret is never printed";

    {
        // The block closes the store before the totals program opens the same database file.
        collector::SessionStore store(database);
        collector::SessionRecord row;
        row.marker = "Probe";
        row.country = "Japan";
        row.timer = "00:01:00";
        row.timerSeconds = 60;
        row.counter = 2;
        row.shared = 1;
        ASSERT_NO_THROW(store.add(row));
    }
    std::tie(code, output) = runCollectorProgram({"totals", "--database", database});
    EXPECT_EQ(code, 0);
    // The one stored row gives 1 request; its counter of 2 appears as openings, its timerSeconds
    // of 60 as seconds and its shared of 1 as shares.
    EXPECT_EQ(output, "marker\tcountry\trequests\topenings\tseconds\tshares\nProbe\tJapan\t1\t2\t60\t1\n");
}

// Rows stored before the collector checked the range of numbers can hold
// any 64-bit count; their sum is an error, not a table without them.
TEST(CollectorProgram, TotalsThatCannotBeSummedAreAFailure) {
    TempFolder folder;
    const std::string database = (folder.path / "sessions.sqlite3").string();
    {
        collector::SessionStore store(database);
        collector::SessionRecord row;
        row.marker = "Earth";
        // Two Earth rows of INT64_MAX each add up to 2^64 - 2, past what a signed 64-bit sum can
        // hold, although each row fits by itself.
        row.counter = INT64_MAX;
        for (const char* hash : {"a", "b"}) {
            row.hash = hash;
            store.add(row);
        }
        // Mars can be summed without trouble. With it in the database, the empty output expected
        // below means that not even the marker that works is printed before the failure.
        row.marker = "Mars";
        row.counter = 1;
        row.hash = "c";
        store.add(row);
    }
    Finished run = runProgram("bookar-collector", {"totals", "--database", database});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "bookar-collector: cannot sum the totals: integer overflow\n");
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace bookar::test_support
