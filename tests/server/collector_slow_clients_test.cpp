// Clients slow to send their request hold up nobody else, and not for long.
#include <chrono>
#include <thread>
#include <vector>

#include "server/collector/bounded_server.h"
#include "server/collector_fixture.h"
#include "server/raw_connection.h"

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

// Requests begun and never finished, by a client that stalls or one that
// sends a byte now and then: once the request has taken the time limit, the
// client gets a 408 and the connection is closed.
TEST(CollectorSlowClients, ARequestUnfinishedInTimeIsAnswered408AndClosed) {
    using collector::BoundedServer;
    RunningCollector server(collectorSecret);
    struct Case {
        const char* name;
        std::string sent;
        bool byteByByte;
    };
    const Case cases[] = {
        {"half a request line", "GET /analytics?AppName=book", false},
        {"headers without their end", "GET /analytics HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Ag", false},
        {"a body short of its length",
         "POST /analytics HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 20\r\n\r\nabcde", false},
        {"a byte every 200 ms", "GET /analytics?AppName=bookar&OS=Android&Country=Germany&IP=UNKNOWN HTTP/1.1\r\n",
         true},
    };
    const std::string body = "request timeout: the request did not arrive within 2 seconds";
    std::vector<std::jthread> clients;
    for (const Case& c : cases)
        clients.emplace_back([&] {
            RawConnection connection(server.port);
            const auto start = std::chrono::steady_clock::now();
            if (c.byteByByte) {
                for (size_t i = 0; i < c.sent.size() && !connection.answered(std::chrono::milliseconds(200)); ++i)
                    connection.send(c.sent.substr(i, 1));
            } else {
                connection.send(c.sent);
            }
            const std::string answer = connection.readToClose();
            EXPECT_GE(std::chrono::steady_clock::now() - start, BoundedServer::requestTimeLimit) << c.name;
            EXPECT_EQ(answer, "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Type: text/plain\r\n"
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body)
                << c.name;
        });
    clients.clear();
    EXPECT_TRUE(server.store.records().empty());
}

}  // namespace
}  // namespace bookar::test_support
