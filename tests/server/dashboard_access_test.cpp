// Who gets the dashboard: with the operator's token, only requests that
// carry it (bearer header or the sign-in cookie); without one, only loopback
// requests to a loopback bind. Refused requests get a 401 and no data, the
// token shows nowhere, and the upload is answered as before.
#include <gtest/gtest.h>
#include <httplib.h>

#include "server/collector/dashboard_access.h"
#include "server/collector_fixture.h"
#include "server/dashboard_fixture.h"
#include "server/raw_connection.h"

namespace bookar::test_support {
namespace {

using collector::DashboardTokenError;
using collector::isLoopbackHost;
using collector::loadDashboardToken;

TEST(DashboardAccessRules, KnowsLoopbackHosts) {
    for (const char* host : {"127.0.0.1", "127.0.0.1:8931", "127.8.9.10", "localhost", "LocalHost:80", "::1", "[::1]",
                             "[::1]:8931"})
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    for (const char* host : {"", "0.0.0.0", "10.0.0.1:8931", "::", "[::]:80", "[::1", "evil.example",
                             "127.0.0.1.evil.example", "localhost.evil.example:80", "::ffff:10.0.0.1",
                             "[::1]evil.example", "[::1]:80evil.example", "[::1]:8931:80", "127.0.0.1:evil.example",
                             "localhost:80 evil.example", "localhost:1234567"})
        EXPECT_FALSE(isLoopbackHost(host)) << host;
}

TEST(DashboardAccessRules, LoadsATokenFileAndNamesOnlyTheFileWhenItIsBad) {
    TempFolder folder;
    struct Case {
        std::string content;
        std::optional<std::string> token;  // none: refused
    };
    const Case cases[] = {
        {"abcdefghijklmnop", "abcdefghijklmnop"},
        {"abcdefghijklmnop\n", "abcdefghijklmnop"},
        {"abcdefghijklmnop\r\n", "abcdefghijklmnop"},
        {"abcdefghijklmno\n", std::nullopt},  // one too short
        {"abcdefgh ijklmnop", std::nullopt},
        {"abcdefghijklmnop\n\n", std::nullopt},
        {"abcdefghijklmnop\xc3\xa9", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        folder.write("token", c.content);
        if (c.token) {
            EXPECT_EQ(loadDashboardToken(folder.path / "token"), *c.token) << c.content;
            continue;
        }
        try {
            loadDashboardToken(folder.path / "token");
            ADD_FAILURE() << "accepted " << c.content;
        } catch (const DashboardTokenError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find((folder.path / "token").string()), std::string::npos) << message;
            if (c.content.size() > 8) {
                EXPECT_EQ(message.find(c.content.substr(0, 8)), std::string::npos) << message;
            }
        }
    }
    EXPECT_THROW(loadDashboardToken(folder.path / "missing"), DashboardTokenError);
}

class DashboardTokenTest : public ::testing::Test {
protected:
    void SetUp() override { server.add("Earth", "Germany", "20261221080000", 125, 3, 1); }

    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) {
        return client.Get(path.c_str(), headers);
    }
    // The sign-in form's POST, with the token typed in.
    httplib::Result signIn(const std::string& token) {
        return client.Post("/sign-in", "token=" + httplib::detail::encode_query_param(token),
                           "application/x-www-form-urlencoded");
    }

    DashboardServer server{std::string(dashboardToken)};
    httplib::Client client{"127.0.0.1", server.port};
};

const char* const dashboardPaths[] = {"/", "/dashboard.js", "/dashboard.css", "/chart.umd.min.js",
                                      "/api/totals?by=page", "/api/totals?by=page&format=csv"};

TEST_F(DashboardTokenTest, RefusesEveryPathWithoutTheRightToken) {
    const std::string token = dashboardToken;
    const httplib::Headers refused[] = {
        {},
        {{"Authorization", "Bearer wrong-token-of-the-dashboard"}},
        {{"Authorization", "Bearer " + token + "x"}},
        {{"Authorization", "Bearer " + token.substr(0, token.size() - 1)}},
        {{"Authorization", "Basic " + token}},
        {{"Authorization", token}},
        // The cookie holds a digest of the token, not the token.
        {{"Cookie", std::string(collector::DashboardAccess::cookieName) + "=" + token}},
        {{"Cookie", std::string(collector::DashboardAccess::cookieName) + "=0123"}},
        // Without a token, a loopback Host opens nothing.
        {{"Host", "127.0.0.1"}},
    };
    for (const char* path : dashboardPaths)
        for (const httplib::Headers& headers : refused) {
            auto answer = get(path, headers);
            ASSERT_TRUE(answer) << path;
            EXPECT_EQ(answer->status, 401) << path;
            EXPECT_EQ(answer->get_header_value("WWW-Authenticate"), "Bearer realm=\"bookar dashboard\"");
            EXPECT_EQ(answer->body.find("Earth"), std::string::npos) << path;
            EXPECT_EQ(answer->body.find("Chart"), std::string::npos) << path;
        }
    // A page asked for gets the sign-in form, the API one line.
    EXPECT_NE(get("/")->body.find("action=\"/sign-in\""), std::string::npos);
    EXPECT_EQ(get("/api/totals?by=page")->body, "unauthorized: the dashboard token is needed");
}

TEST_F(DashboardTokenTest, TheBearerTokenOpensEveryPath) {
    for (const char* bearer : {"Bearer ", "bearer ", "BEARER  "})
        for (const char* path : dashboardPaths) {
            auto answer = get(path, {{"Authorization", bearer + std::string(dashboardToken)}});
            ASSERT_TRUE(answer) << path;
            EXPECT_EQ(answer->status, 200) << bearer << path;
        }
    auto answer = get("/api/totals?by=page", {{"Authorization", "Bearer " + std::string(dashboardToken)}});
    EXPECT_EQ(answer->body, R"({"by":"page","rows":[{"key":"Earth","openings":3,"requests":1,"seconds":125,"shares":1}]})");
}

TEST_F(DashboardTokenTest, TheSignInFormSetsACookieThatOpensTheDashboard) {
    auto wrong = signIn("wrong-token-of-the-dashboard");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
    EXPECT_FALSE(wrong->has_header("Set-Cookie"));

    auto right = signIn(dashboardToken);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status, 303);
    EXPECT_EQ(right->get_header_value("Location"), "/");
    const std::string setCookie = right->get_header_value("Set-Cookie");
    EXPECT_NE(setCookie.find("HttpOnly"), std::string::npos) << setCookie;
    EXPECT_NE(setCookie.find("SameSite=Strict"), std::string::npos) << setCookie;
    EXPECT_EQ(setCookie.find(dashboardToken), std::string::npos) << setCookie;
    const std::string cookie = setCookie.substr(0, setCookie.find(';'));

    for (const char* path : dashboardPaths) {
        auto answer = get(path, {{"Cookie", "theme=dark; " + cookie}});
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 200) << path;
    }
    // A wrong bearer header is not made good by a right cookie.
    EXPECT_EQ(get("/", {{"Cookie", cookie}, {"Authorization", "Bearer wrong-token-of-the-dashboard"}})->status, 401);
    // The token was never written to the log.
    for (const std::string& line : server.logLines()) EXPECT_EQ(line.find(dashboardToken), std::string::npos) << line;
}

TEST_F(DashboardTokenTest, TheUploadNeedsNoToken) {
    RequestFields fields;
    httplib::Client upload{"127.0.0.1", server.port};
    upload.set_url_encode(false);
    const std::string prefix = "http://127.0.0.1:" + std::to_string(server.port);
    const std::string address = requestAddress(prefix + "/analytics?", fields, fields.hash());
    auto answer = upload.Get(address.substr(prefix.size()).c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "accepted");
}

TEST(DashboardWithoutToken, OpensOnlyToLoopbackHostsOfALoopbackBind) {
    struct Case {
        bool loopbackBind;
        std::string host;
        int status;
    };
    const Case cases[] = {
        {true, "127.0.0.1", 200},
        {true, "localhost:8931", 200},
        {true, "[::1]:8931", 200},
        // A name of some web page's own that points at 127.0.0.1.
        {true, "rebound.example:8931", 401},
        // Nothing but a port may follow a loopback address.
        {true, "[::1]evil.example", 401},
        {true, "127.0.0.1:8931evil.example", 401},
        {false, "127.0.0.1", 401},
    };
    for (const Case& c : cases) {
        DashboardServer server{std::nullopt, c.loopbackBind};
        httplib::Client client{"127.0.0.1", server.port};
        for (const char* path : dashboardPaths) {
            auto answer = client.Get(path, {{"Host", c.host}});
            ASSERT_TRUE(answer) << path;
            EXPECT_EQ(answer->status, c.status) << c.host << " " << path;
        }
        auto signIn = client.Post("/sign-in", {{"Host", c.host}}, "token=anything", "application/x-www-form-urlencoded");
        ASSERT_TRUE(signIn);
        EXPECT_EQ(signIn->status, c.status == 200 ? 303 : 401) << c.host;
    }
}

// HTTP leaves no choice: a request naming its host twice is a bad request,
// whatever the names, on every path, the upload's too.
TEST(DashboardWithoutToken, TwoHostHeadersAreABadRequest) {
    DashboardServer server{std::nullopt};
    RequestFields fields;
    const std::string upload = requestAddress(collector::Collector::path + std::string("?"), fields, fields.hash());
    const char* hostPairs[] = {"Host: 127.0.0.1\r\nHost: evil.example", "Host: evil.example\r\nHost: 127.0.0.1",
                               "Host: 127.0.0.1\r\nhost: 127.0.0.1"};
    for (const std::string path : {"/", "/api/totals?by=page", "/dashboard.js", upload.c_str()})
        for (const char* hosts : hostPairs) {
            RawConnection connection(server.port);
            ASSERT_TRUE(connection.send("GET " + path + " HTTP/1.1\r\n" + hosts + "\r\nConnection: close\r\n\r\n"));
            const std::string answer = connection.readToClose();
            EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 Bad Request\r\n")) << path << " " << hosts << ": " << answer;
            EXPECT_TRUE(answer.ends_with("\r\n\r\nbad request: more than one Host header")) << answer;
        }
    EXPECT_TRUE(server.store.records().empty());
}

}  // namespace
}  // namespace bookar::test_support
