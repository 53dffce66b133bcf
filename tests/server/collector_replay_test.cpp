// Each distinct request is stored once: a repeat is answered as the first
// was and adds nothing, a hash already used cannot sign other values, and
// only GET stores.
#include <thread>
#include <vector>

#include "server/collector_fixture.h"

namespace bookar::test_support {
namespace {

std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(CollectorTest, ARepeatIsAnsweredAsTheFirstAndStoredOnce) {
    RequestFields fields;
    const std::string address = requestAddress(server.addScoreURL(), fields, fields.hash());
    // The last escapes the blank another way: still the same request.
    const std::string addresses[] = {address, address, address, address, replaceOnce(address, "Phone+S9", "Phone%20S9")};
    for (const std::string& sent : addresses) {
        auto answer = get(sent);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "accepted");
    }
    ASSERT_EQ(server.store.records().size(), 1u);
    EXPECT_EQ(server.store.totals()[0].openings, 3);
}

TEST_F(CollectorTest, AHashCannotSignOtherValuesOnceStored) {
    // Digits of the device's name moved into the counter: shapes the app could write.
    RequestFields genuine;
    genuine.device = "7 Pro";
    RequestFields forged = genuine;
    forged.counter = "37";
    forged.device = " Pro";
    ASSERT_EQ(forged.joined(), genuine.joined());
    ASSERT_EQ(send(genuine)->status, 200);
    auto answer = get(requestAddress(server.addScoreURL(), forged, genuine.hash()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403);
    EXPECT_EQ(answer->body, "refused: the hash signs another request, stored before");
    auto rows = server.store.records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].counter, 3);
}

TEST_F(CollectorTest, OnlyGetStores) {
    RequestFields fields;
    const std::string address = requestAddress(server.addScoreURL(), fields, fields.hash());
    auto answer = head(address);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 405);
    EXPECT_EQ(answer->get_header_value("Allow"), "GET");
    EXPECT_TRUE(server.store.records().empty());
    answer = get(address);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(server.store.records().size(), 1u);
}

// Requests arriving together share commits: each is stored, the one they
// all send only once.
TEST_F(CollectorTest, RequestsAtOnceAreEachStoredOnce) {
    constexpr int clients = 16, requestsEach = 20;
    std::vector<std::vector<int>> statuses(clients);
    {
        std::vector<std::jthread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client each("127.0.0.1", server.port);
                each.set_url_encode(false);
                auto path = [&](const RequestFields& f) {
                    return requestAddress(collector::Collector::path + std::string("?"), f, f.hash());
                };
                RequestFields common;
                for (int r = 0; r < requestsEach; ++r) {
                    RequestFields own;
                    own.counter = std::to_string(100 * (c + 1) + r);
                    for (const RequestFields& f : {own, common}) {
                        auto answer = each.Get(path(f));
                        statuses[c].push_back(answer ? answer->status : -1);
                    }
                }
            });
    }
    for (const std::vector<int>& sent : statuses) EXPECT_EQ(sent, std::vector<int>(2 * requestsEach, 200));
    EXPECT_EQ(server.store.records().size(), size_t{clients * requestsEach + 1});
}

}  // namespace
}  // namespace bookar::test_support
