// bookar-collector serve with the dashboard, as the operator starts it: the
// token file it needs off loopback, its errors, and a token that shows in
// none of its output.
#include <gtest/gtest.h>
#include <httplib.h>

#include "server/dashboard_fixture.h"
#include "server/service_process.h"

namespace bookar::test_support {
namespace {

TEST(DashboardProgram, ABadTokenFileStopsTheStartWithoutShowingIt) {
    TempFolder folder;
    folder.write("secret", "0123456789\n");
    folder.write("short-token", "short-secret-tk\n");
    const std::string database = (folder.path / "sessions.sqlite3").string();
    const std::string secret = (folder.path / "secret").string();
    // One file that exists but is refused for its content, and one that does not exist: both must
    // stop the start with the same opening words, which name the file.
    for (const std::string& tokenFile : {(folder.path / "short-token").string(), (folder.path / "none").string()}) {
        Finished run = runProgram("bookar-collector", {"serve", "--database", database, "--secret-file", secret,
                                                       "--dashboard-token-file", tokenFile});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.starts_with("bookar-collector: the dashboard token file " + tokenFile)) << run.err;
        // The message holds the file's path, so the token's text differs from the file's name;
        // otherwise the path alone would match here.
        EXPECT_EQ(run.err.find("short-secret-tk"), std::string::npos) << run.err;
    }
}

TEST(DashboardProgram, ServesTheDashboardToTheTokenOnly) {
    TempFolder folder;
    folder.write("secret", "0123456789\n");
    // The file ends in a newline and the header below sends the token without it, so the 200 shows
    // that the newline is not taken as part of the token.
    folder.write("token", std::string(dashboardToken) + "\n");
    std::string out;
    {
        ServiceProcess collector("bookar-collector",
                                 {"serve", "--database", (folder.path / "sessions.sqlite3").string(), "--port", "0",
                                  "--secret-file", (folder.path / "secret").string(), "--dashboard-token-file",
                                  (folder.path / "token").string()});
        httplib::Client client("127.0.0.1", collector.port);
        EXPECT_EQ(client.Get("/")->status, 401);
        const httplib::Headers bearer = {{"Authorization", "Bearer " + std::string(dashboardToken)}};
        auto page = client.Get("/", bearer);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("/chart.umd.min.js"), std::string::npos);
        EXPECT_EQ(client.Get("/api/totals?by=week", bearer)->body, R"({"by":"week","rows":[]})");
        // Stopping the process yields its output; out is declared outside the block because the
        // checks need it after the process object is gone.
        out = collector.stop(SIGTERM).out;
    }
    const std::string announced = "collector: dashboard on http://127.0.0.1:";
    EXPECT_NE(out.find(announced), std::string::npos) << out;
    EXPECT_NE(out.find("collector: dashboard 401 /\n"), std::string::npos) << out;
    // The request was /api/totals?by=week, yet the logged path ends at the newline: the query is
    // left out of the log.
    EXPECT_NE(out.find("collector: dashboard 200 /api/totals\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(dashboardToken), std::string::npos) << out;
}

}  // namespace
}  // namespace bookar::test_support
