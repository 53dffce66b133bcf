// The collector's connection threads: made as connections come, up to the
// limit, and ended once idle rather than kept for a burst that is over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "server/collector/connection_threads.h"
#include "support/gate.h"
#include "support/wait_until.h"

namespace bookar::test_support {
namespace {

TEST(ConnectionThreads, ABurstGetsAThreadEachUpToTheLimitAndIdleThreadsEnd) {
    collector::ConnectionThreads threads(8, std::chrono::milliseconds(100));
    Gate held;
    std::atomic<int> started = 0, finished = 0;
    for (int i = 0; i < 12; ++i)
        threads.enqueue([&] {
            ++started;
            held.pass();
            ++finished;
        });
    waitUntil([&] { return started == 8; }, "a thread for each of 8 connections");
    EXPECT_EQ(threads.threads(), 8u);
    held.open();
    waitUntil([&] { return finished == 12; }, "the 4 connections past the limit to be served");
    waitUntil([&] { return threads.threads() == 0; }, "the idle threads to end");
    // A connection after the burst gets a thread anew.
    threads.enqueue([&] { ++finished; });
    waitUntil([&] { return finished == 13; }, "the next connection to be served");
}

}  // namespace
}  // namespace bookar::test_support
