// The glide's two easing steps.
#include <cmath>

#include <gtest/gtest.h>

#include "solar/smoothing.h"

namespace bookar {
namespace {

// Checks a damped step toward a target, whose velocity argument is read and updated so that one
// step can continue the last, and a clamped blend between two values.
TEST(SmoothDamp, StepsTheCriticallyDampedSpringAndCarriesItsVelocity) {
    struct Case {
        float start, velocity, resultX, velocityX;
    };
    // Toward 0 with a smoothing time of 0.3 s and a step of 0.02 s.
    const Case cases[] = {{1, 0, 0.9920429f, -0.7780729f}, {1, -2, 0.9570296f, -2.2953150f}};
    for (const Case& c : cases) {
        Vec3 velocity{c.velocity, 0, 0};
        const Vec3 result = smoothDamp({c.start, 0, 0}, {0, 0, 0}, velocity, 0.3f, 0.02f);
        EXPECT_NEAR(result.x, c.resultX, 1e-6f) << c.velocity;
        EXPECT_NEAR(velocity.x, c.velocityX, 1e-5f) << c.velocity;
        EXPECT_EQ(result.y, 0);
    }
}

TEST(SmoothDamp, AStepThatWouldPassTheTargetStopsOnItWithoutVelocity) {
    Vec3 velocity{-100, 0, 0};
    const Vec3 target{0, 0.055f, 0};
    // At -100 a second, 0.02 s would carry it 2 units from a start only 1 away, past the target;
    // position and velocity must then be exact.
    EXPECT_EQ(smoothDamp({1, 0.055f, 0}, target, velocity, 0.3f, 0.02f), target);
    EXPECT_EQ(velocity, Vec3(0));
}

TEST(SmoothDamp, ANoughtSmoothingTimeStillStepsWithoutDividingByZero) {
    Vec3 velocity{0, 0, 0};
    const Vec3 result = smoothDamp({1, 0, 0}, {0, 0, 0}, velocity, 0, 0.02f);
    EXPECT_TRUE(std::isfinite(result.x) && std::isfinite(velocity.x));
    EXPECT_NEAR(result.x, 0, 1e-4f);
    // Almost there after one step, yet still short of the target.
    EXPECT_GT(result.x, 0);
}

TEST(SmoothStep, BlendsWithTheHermiteCurveAndClampsTheParameter) {
    struct Case {
        float t, expected;
    };
    // At 0.14 the curve gives 0.14 * 0.14 * 2.72 = 0.0533, so 0.3 falls to about 0.284; -1 and 2
    // act like 0 and 1.
    const Case cases[] = {{-1, 0.3f}, {0, 0.3f}, {0.14f, 0.3f * (1 - 0.14f * 0.14f * (3 - 0.28f))}, {0.5f, 0.15f},
                          {1, 0}, {2, 0}};
    for (const Case& c : cases) EXPECT_NEAR(smoothStep(0.3f, 0, c.t), c.expected, 1e-7f) << c.t;
    EXPECT_NEAR(smoothStep(1, 3, 0.5f), 2, 1e-6f);
}

}  // namespace
}  // namespace bookar
