// Web requests against a real server on loopback and real files.
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/web_request.h"

#include <atomic>
#include <chrono>

#include "support/engine_fixture.h"
#include "support/gate.h"
#include "support/loopback_server.h"
#include "support/wait_until.h"

namespace bookar::test_support {
namespace {

// Answers "/hang" only once released, so a request can be kept in flight.
class WebTest : public ::testing::Test {
protected:
    // The routes are set up before the server starts. Their handlers run on the server's own
    // threads, not on the test's.
    void SetUp() override {
        server.http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, reader", "text/plain");
        });
        // A failing status that still carries a body, to show that the text of an error page stays
        // readable.
        server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.http.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.http.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // 1000 bytes, announced by their length or streamed without one.
        server.http.Get("/thousand", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'x'), "text/plain");
        });
        // Sends the same 1000 bytes as "/thousand" in ten pieces of 100. As no length is
        // announced, a size limit can only be noticed by counting what arrives.
        server.http.Get("/streamed", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 10; ++i) sink.write(std::string(100, 'x').data(), 100);
                // Marks the end of the answer; without it the server would call the provider again
                // for more.
                sink.done();
                return true;
            });
        });
        // An answer that never ends, until the client goes away.
        server.http.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string block(1 << 16, 'x');
                // The write's result is passed on, so the provider stops once the client has
                // closed the connection. There is no done() here, which is what makes the answer
                // endless.
                return sink.write(block.data(), block.size());
            });
        });
        server.http.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the gate blocks, so the test can tell that the request has reached
            // the server. It is atomic because this thread writes it while the test's thread reads
            // it.
            ++hanging;
            untilTheEnd.pass();
            res.set_content("late", "text/plain");
        });
        server.start();
    }
    LoopbackServer server;
    TempFolder folder;
    Web web;
    Gate untilTheEnd;  // after the server: opened before it stops
    std::atomic<int> hanging = 0;
};

TEST_F(WebTest, OutcomesAreJudgedByTheErrorText) {
    folder.write("page.txt", "from a file");
    LoopbackServer closed;  // a port that was bound once and is free again
    closed.start();
    std::string refused = closed.url("/hello");
    closed.http.stop();

    struct Case {
        std::string url;
        bool failed;
        std::string body;
        long status;
    };
    // Status 0 goes with files that were read well and with requests that got no HTTP answer at
    // all, so it cannot tell success from failure; the error text can. The "invalid" top-level
    // domain is reserved and never resolves.
    const Case cases[] = {
        {server.url("/hello"), false, "hello, reader", 200},
        {server.url("/moved"), false, "hello, reader", 200},
        {server.url("/missing"), true, "no such page", 404},
        {server.url("/broken"), true, "", 500},
        {"file://" + (folder.path / "page.txt").string(), false, "from a file", 0},
        {"file://" + (folder.path / "absent.txt").string(), true, "", 0},
        {refused, true, "", 0},
        {"http://no-such-host.invalid/", true, "", 0},
        {"gopher://127.0.0.1/", true, "", 0},
    };
    std::vector<std::shared_ptr<const WebRequest>> requests;
    // All requests are started before any is waited for. The vector keeps them alive, since one
    // that nobody holds is cancelled, and its order matches that of the cases.
    for (const Case& c : cases) requests.push_back(web.get(c.url));
    ASSERT_TRUE(web.settle(30));
    for (size_t i = 0; i < requests.size(); ++i) {
        const WebRequest& request = *requests[i];
        SCOPED_TRACE(cases[i].url);
        EXPECT_TRUE(request.isDone());
        EXPECT_EQ(!request.error().empty(), cases[i].failed) << request.error();
        EXPECT_EQ(request.text(), cases[i].body);
        EXPECT_EQ(request.responseCode(), cases[i].status);
    }
    // Index 2 is the "/missing" case; moving the rows of the table would break this line.
    EXPECT_EQ(requests[2]->error(), "HTTP status 404");
}

// The limit is the largest size allowed, not the first one refused: 1000 bytes pass a limit of
// 1000 and fail one of 999. This holds alike for announced lengths, streamed answers and files.
TEST_F(WebTest, AnAnswerOverItsSizeLimitFailsSayingSo) {
    folder.write("thousand.txt", std::string(1000, 'x'));
    const std::string file = "file://" + (folder.path / "thousand.txt").string();
    struct Case {
        std::string url;
        size_t limit;
        bool failed;
    };
    // For "/endless" the limit of 1 << 20 bytes equals 16 blocks of 65536, so the 17th goes over
    // it. Only the limit can end that request with the expected message.
    const Case cases[] = {
        {server.url("/thousand"), 1000, false}, {server.url("/thousand"), 999, true},
        {server.url("/streamed"), 1000, false}, {server.url("/streamed"), 999, true},
        {file, 1000, false},                    {file, 999, true},
        {server.url("/endless"), 1 << 20, true}, {server.url("/thousand"), Web::defaultSizeLimit, false},
    };
    std::vector<std::shared_ptr<const WebRequest>> requests;
    for (const Case& c : cases) requests.push_back(web.get(c.url, c.limit));
    ASSERT_TRUE(web.settle(30));
    for (size_t i = 0; i < requests.size(); ++i) {
        const WebRequest& request = *requests[i];
        SCOPED_TRACE(cases[i].url + " at most " + std::to_string(cases[i].limit));
        EXPECT_TRUE(request.isDone());
        if (cases[i].failed) {
            EXPECT_EQ(request.error(), "the answer is larger than the size limit of " +
                                           std::to_string(cases[i].limit) + " bytes");
            // What had arrived before the limit was hit is dropped, so a caller never sees a
            // cut-off answer.
            EXPECT_TRUE(request.bytes().empty());
        } else {
            EXPECT_EQ(request.error(), "");
            EXPECT_EQ(request.text(), std::string(1000, 'x'));
        }
    }
}

// Waiting on the network moves a transfer on in real time, but only a
// frame's update publishes what came.
TEST_F(WebTest, ProgressUntilWaitsItsTimeAndPublishesNothing) {
    auto request = web.get(server.url("/hello"));
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::milliseconds(300);
    // The answer from loopback comes long before the 300 ms are over, yet the call must neither
    // return early nor mark the request as done.
    web.progressUntil(deadline);
    EXPECT_GE(std::chrono::steady_clock::now(), deadline);
    EXPECT_FALSE(request->isDone());
    // A single update is enough here, because the transfer itself went on during the wait above.
    web.update();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "hello, reader");

    // With nothing in flight it is a plain wait.
    const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    web.progressUntil(later);
    EXPECT_GE(std::chrono::steady_clock::now(), later);
}

// The gate stays shut throughout, so the server answers neither request. The first can end only by
// being let go, the second only by its timeout.
TEST_F(WebTest, ARequestNobodyHoldsIsCancelledAndOneThatTakesTooLongFails) {
    auto abandoned = web.get(server.url("/hang"));
    // Without this wait the request might be dropped before it was ever sent, and the test would
    // not show that a running transfer is cancelled. The updates in the loop keep it moving.
    waitUntil(
        [&] {
            web.update();
            return hanging > 0;
        },
        "the request to reach the server");
    // Gives up the only pointer the test holds; the next update notices this and takes the request
    // out of flight.
    abandoned.reset();
    web.update();
    EXPECT_EQ(web.inFlight(), 0u);

    // Set before the request is made, and well below the time given to settle, so that the timeout
    // is what ends it.
    web.timeoutSeconds = 1;
    auto slow = web.get(server.url("/hang"));
    ASSERT_TRUE(web.settle(10));
    EXPECT_TRUE(slow->isDone());
    EXPECT_FALSE(slow->error().empty());
}

// Waits for one request in a routine and notes the frame it saw it done in.
class Fetcher : public Component {
public:
    static void describe(TypeBuilder<Fetcher>& type) { type.name("Fetcher"); }
    // Runs in the first frame, not when the component is added, which leaves the test time to set
    // the url in between.
    void onStart() override { startRoutine(fetch()); }
    Routine fetch() {
        // Kept in a member so that the request stays held while the routine is suspended, and so
        // that the test can look at it from outside.
        request = engine().web.get(url);
        co_await waitForRequest(request);
        // Reached only when the routine is resumed, so this is the frame in which the answer
        // became visible to it, not the time it arrived.
        doneInFrame = engine().time.frameCount;
        body = request->text();
    }
    std::string url;
    std::shared_ptr<const WebRequest> request;
    // -1 means that the routine has not yet got past its wait.
    int64_t doneInFrame = -1;
    std::string body;
};

TEST_F(WebTest, ARoutineGoesOnInTheFrameThatPublishesTheAnswer) {
    // This engine has its own web, separate from the fixture's, so the request has to be settled
    // through engine->web.
    std::unique_ptr<Engine> engine = makeEngine(folder.path, {});
    engine->registry.add<Fetcher>();
    Fetcher& fetcher = engine->createObject("Fetcher").addComponent<Fetcher>();
    fetcher.url = server.url("/hello");
    // Starts the component, which sends the request and then suspends at its wait.
    engine->frame();
    ASSERT_NE(fetcher.request, nullptr);
    ASSERT_TRUE(engine->web.settle(10));
    EXPECT_EQ(fetcher.doneInFrame, -1);  // finished, but only a frame publishes it
    // The count is read before the frame and goes up by one within it, so the routine must note
    // the present count plus one. A larger number would mean that it was resumed a frame late.
    int64_t publishing = engine->time.frameCount + 1;
    engine->frame();
    EXPECT_EQ(fetcher.doneInFrame, publishing);
    EXPECT_EQ(fetcher.body, "hello, reader");
}

}  // namespace
}  // namespace bookar::test_support
