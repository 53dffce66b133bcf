// The device's local date and time: the real one, or one fixed at frame 0
// that runs on with the game time.
#include "platform/services/local_time.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

TEST(LocalDateTimeTest, OnlyRealDatesInTheOneFormatAreRead) {
    EXPECT_EQ(parseLocalDateTime("2021-03-07T14:05:09"), (LocalDateTime{2021, 3, 7, 14, 5, 9}));
    EXPECT_EQ(parseLocalDateTime("2024-02-29T23:59:59"), (LocalDateTime{2024, 2, 29, 23, 59, 59}));
    for (const char* bad : {"2021-02-29T10:00:00", "2021-03-07T24:00:00", "2021-03-07 14:05:09", "2021-3-7T14:05:09",
                            "2021-03-07T14:05:09Z", "", "2021-13-01T00:00:00", "2021-03-07T14:60:00"})
        EXPECT_EQ(parseLocalDateTime(bad), std::nullopt) << bad;
}

TEST_F(EngineTest, AFixedDateIsTheTimeOfFrameZeroAndRunsOnWithTheGameTimeAcrossMidnight) {
    start();
    LocalTime& clock = engine->system<LocalTime>();
    clock.fixAtFrameZero({2020, 12, 31, 23, 59, 58});
    engine->frame();
    EXPECT_EQ(clock.now(), (LocalDateTime{2020, 12, 31, 23, 59, 58}));
    frames(100);  // two seconds
    EXPECT_EQ(clock.now(), (LocalDateTime{2021, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace bookar::test_support
