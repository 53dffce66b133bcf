// The named keyboard axes: towards the held direction at 3 units per second,
// back to 0 at 3, through 0 at once on reversal.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/services/input.h"

namespace bookar {
namespace {

// One stretch of a case. An empty key list means that nothing is held for those frames.
struct Hold {
    std::initializer_list<Key> keys;
    int frames;  // of 0.05 s each
};

TEST(InputAxes, MoveTowardsTheHeldDirectionAndBack) {
    struct Case {
        const char* what;
        const char* axis;
        std::initializer_list<Hold> holds;
        float value;
    };
    // A frame moves the axis by 3 * 0.05 = 0.15, so 4 frames give 0.6, and 30 would give 4.5 but
    // end at 1. Released from 1, two frames leave 0.7. Reversed, one frame goes from 1 to 0 and on
    // to -0.15. Two opposite keys count as no direction: 1 - 4 * 0.15 = 0.4.
    const Case cases[] = {
        {"up for 0.2 s", "Vertical", {{{Key::UpArrow}, 4}}, 0.6f},
        {"W is up too", "Vertical", {{{Key::W}, 4}}, 0.6f},
        {"held long, it stops at 1", "Vertical", {{{Key::UpArrow}, 30}}, 1},
        {"down to -1", "Vertical", {{{Key::DownArrow}, 30}}, -1},
        {"S is down", "Vertical", {{{Key::S}, 2}}, -0.3f},
        {"right", "Horizontal", {{{Key::RightArrow}, 2}}, 0.3f},
        {"A is left", "Horizontal", {{{Key::A}, 30}}, -1},
        {"released, back towards 0", "Vertical", {{{Key::UpArrow}, 30}, {{}, 2}}, 0.7f},
        {"released long, 0 and no further", "Vertical", {{{Key::UpArrow}, 30}, {{}, 30}}, 0},
        {"reversed: from 0 at once", "Vertical", {{{Key::UpArrow}, 30}, {{Key::DownArrow}, 1}}, -0.15f},
        {"both held: back to 0", "Horizontal", {{{Key::D}, 30}, {{Key::A, Key::D}, 4}}, 0.4f},
        {"an axis ignores the other's keys", "Horizontal", {{{Key::UpArrow}, 30}}, 0},
        {"an unknown axis reads 0", "Mouse X", {{{Key::UpArrow}, 30}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Input for each case, so the axis starts from 0.
        Input input;
        for (const Hold& hold : c.holds) {
            // Keys stay down until set otherwise. Without this release the reversed case would
            // hold both arrows and test something else.
            for (Key key : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::W, Key::S, Key::A, Key::D})
                input.setKey(key, false);
            for (Key key : hold.keys) input.setKey(key, true);
            for (int i = 0; i < hold.frames; ++i) input.beginFrame(0.05f);
        }
        // Repeated steps of 0.15 are not exact in floats, hence the tolerance.
        EXPECT_NEAR(input.getAxis(c.axis), c.value, 1e-5);
    }
}

}  // namespace
}  // namespace bookar
