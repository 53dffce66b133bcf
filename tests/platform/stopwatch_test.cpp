// The stopwatch on a stepped clock.
#include "platform/base/stopwatch.h"

#include <gtest/gtest.h>

namespace bookar {
namespace {

TEST(Stopwatch, MeasuresRunningSpansInWholeMilliseconds) {
    ExactClock clock(0.02);
    Stopwatch watch(clock);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) clock.nextFrameDuration();
    };
    step(10);
    EXPECT_EQ(watch.elapsedMilliseconds(), 0);  // made stopped
    watch.start();
    step(230);  // 4.6 s as a sum of steps, not 4599 ms
    EXPECT_EQ(watch.elapsedMilliseconds(), 4600);
    watch.stop();
    step(50);
    EXPECT_EQ(watch.elapsedMilliseconds(), 4600);
    watch.start();
    step(1);
    EXPECT_EQ(watch.elapsedMilliseconds(), 4620);
    watch.restart();
    EXPECT_EQ(watch.elapsedMilliseconds(), 0);
    step(3);
    watch.reset();
    step(3);
    EXPECT_EQ(watch.elapsedMilliseconds(), 0);

    ExactClock fine(0.0004);
    Stopwatch brief(fine);
    brief.start();
    for (int i = 0; i < 4; ++i) fine.nextFrameDuration();
    EXPECT_EQ(brief.elapsedMilliseconds(), 1);  // 1.6 ms, the fraction dropped
}

}  // namespace
}  // namespace bookar
