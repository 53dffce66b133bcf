// The dashboard page in a real browser: headless Chromium opens it over a
// collector holding known rows, and the page it ends with has every chart
// drawn and the known totals in its tables; asked without the token, it
// shows the sign-in form and no data. Skipped where Chromium is not
// installed (scripts/debian-packages.txt installs it).
#include <gtest/gtest.h>

#include <filesystem>

#include "server/dashboard_fixture.h"
#include "support/spawn_program.h"

namespace bookar::test_support {
namespace {

constexpr const char* chromium = "/usr/bin/chromium";

// The page's document once its scripts have run.
std::string renderedPage(int port, const std::string& address = "/") {
    TempFolder scratch;
    // As root, Chromium runs only without its sandbox; the time-out stops a
    // browser that hangs.
    const pid_t pid = spawnProgram("/usr/bin/timeout",
                                   {"60", chromium, "--headless", "--no-sandbox", "--disable-gpu",
                                    "--user-data-dir=" + (scratch.path / "profile").string(),
                                    "--virtual-time-budget=10000", "--dump-dom",
                                    "http://127.0.0.1:" + std::to_string(port) + address},
                                   (scratch.path / "dom.html").string(), (scratch.path / "chromium.err").string());
    const Finished run = waitForProgram(pid, scratch, "dom.html", "chromium.err");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

// The markup of the section with this id.
std::string section(const std::string& page, const std::string& id) {
    const size_t begin = page.find("<section id=\"" + id + "\"");
    if (begin == std::string::npos) return {};
    return page.substr(begin, page.find("</section>", begin) - begin);
}

void addKnownRows(DashboardServer& server) {
    server.add("Earth", "Germany", "20261221080000", 125, 3, 1);
    server.add("Earth", "France", "20261227235959", 60, 1, 0);
    server.add("Mars", "Germany", "20261228000000", 3725, 2, 2);
    server.add("Mars", "", "20261223120000", 10, 1, 0);
}

TEST(DashboardBrowser, DrawsEveryChartAndShowsTheTotalsInItsTables) {
    if (!std::filesystem::exists(chromium)) GTEST_SKIP() << "no " << chromium;
    DashboardServer server{std::nullopt};
    addKnownRows(server);

    const std::string page = renderedPage(server.port);
    EXPECT_NE(page.find("data-loaded=\"true\""), std::string::npos) << page;
    struct Case {
        const char* section;
        int points;  // what the chart was drawn with
        std::string rows;
    };
    const Case cases[] = {
        {"by-page", 2,
         "<tr><td>Earth</td><td>2</td><td>4</td><td>0:03:05</td><td>1</td></tr>"
         "<tr><td>Mars</td><td>2</td><td>3</td><td>1:02:15</td><td>2</td></tr>"},
        {"by-country", 3,
         "<tr><td>(no country found)</td><td>1</td><td>1</td><td>0:00:10</td><td>0</td></tr>"
         "<tr><td>France</td><td>1</td><td>1</td><td>0:01:00</td><td>0</td></tr>"
         "<tr><td>Germany</td><td>2</td><td>5</td><td>1:04:10</td><td>3</td></tr>"},
        {"over-time", 4,
         "<tr><td>2026-12-21</td><td>1</td><td>3</td><td>0:02:05</td><td>1</td></tr>"
         "<tr><td>2026-12-23</td><td>1</td><td>1</td><td>0:00:10</td><td>0</td></tr>"
         "<tr><td>2026-12-27</td><td>1</td><td>1</td><td>0:01:00</td><td>0</td></tr>"
         "<tr><td>2026-12-28</td><td>1</td><td>2</td><td>1:02:05</td><td>2</td></tr>"},
    };
    for (const Case& c : cases) {
        const std::string shown = section(page, c.section);
        EXPECT_NE(shown.find("data-drawn=\"" + std::to_string(c.points) + "\""), std::string::npos)
            << c.section << ": " << shown;
        EXPECT_NE(shown.find("<tbody>" + c.rows + "</tbody>"), std::string::npos) << c.section << ": " << shown;
        EXPECT_NE(shown.find("<td>total</td><td>4</td><td>7</td><td>1:05:20</td><td>3</td>"), std::string::npos)
            << c.section << ": " << shown;
    }
}

TEST(DashboardBrowser, TakesItsFiltersFromTheAddress) {
    if (!std::filesystem::exists(chromium)) GTEST_SKIP() << "no " << chromium;
    DashboardServer server{std::nullopt};
    addKnownRows(server);
    struct Case {
        std::string address, byPage, byCountry;
    };
    const Case cases[] = {
        // An empty country is its own choice, not all of them.
        {"/?page=Mars&country=", "<tr><td>Mars</td><td>1</td><td>1</td><td>0:00:10</td><td>0</td></tr>",
         "<tr><td>(no country found)</td><td>1</td><td>1</td><td>0:00:10</td><td>0</td></tr>"},
        {"/?from=2026-12-27&to=2026-12-28",
         "<tr><td>Earth</td><td>1</td><td>1</td><td>0:01:00</td><td>0</td></tr>"
         "<tr><td>Mars</td><td>1</td><td>2</td><td>1:02:05</td><td>2</td></tr>",
         "<tr><td>France</td><td>1</td><td>1</td><td>0:01:00</td><td>0</td></tr>"
         "<tr><td>Germany</td><td>1</td><td>2</td><td>1:02:05</td><td>2</td></tr>"},
    };
    for (const Case& c : cases) {
        const std::string page = renderedPage(server.port, c.address);
        EXPECT_NE(section(page, "by-page").find("<tbody>" + c.byPage + "</tbody>"), std::string::npos)
            << c.address << ": " << section(page, "by-page");
        EXPECT_NE(section(page, "by-country").find("<tbody>" + c.byCountry + "</tbody>"), std::string::npos)
            << c.address << ": " << section(page, "by-country");
    }
}

TEST(DashboardBrowser, WithoutTheTokenGetsTheSignInFormAndNoData) {
    if (!std::filesystem::exists(chromium)) GTEST_SKIP() << "no " << chromium;
    DashboardServer server{std::string(dashboardToken)};
    server.add("Earth", "Germany", "20261221080000", 125, 3, 1);

    const std::string page = renderedPage(server.port);
    EXPECT_NE(page.find("action=\"/sign-in\""), std::string::npos) << page;
    EXPECT_EQ(page.find("Earth"), std::string::npos) << page;
    EXPECT_EQ(page.find("<canvas"), std::string::npos) << page;
}

}  // namespace
}  // namespace bookar::test_support
