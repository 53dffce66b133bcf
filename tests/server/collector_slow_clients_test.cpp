// Clients slow to send their request hold up nobody else, and not for long.
#include "server/collector_fixture.h"

namespace bookar::test_support {
namespace {

TEST(CollectorSlowClients, AValidRequestIsAnsweredWhileTheyHoldTheirConnections) {
    RunningCollector server(collectorSecret);
    SlowClients slow(server.port, 200);
    httplib::Client client("127.0.0.1", server.port);
    client.set_url_encode(false);
    RequestFields fields;
    auto answer = client.Get(requestAddress(collector::Collector::path + std::string("?"), fields, fields.hash()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Not answered by waiting until they were cut off.
    EXPECT_EQ(slow.cutOff(), 0u);
}

TEST(CollectorSlowClients, AClientThatNeverFinishesItsRequestIsCutOff) {
    RunningCollector server(collectorSecret);
    SlowClients slow(server.port, 3);
    waitUntil([&] { return slow.cutOff() == 3; }, "the slow clients to be cut off");
}

}  // namespace
}  // namespace bookar::test_support
