// What a clip may ask for is bounded, so that no clip takes more memory or
// time than rendering it is worth: a clip beyond the bounds is an error that
// names the field and its bounds.
#include <gtest/gtest.h>

#include "camclip/clip.h"

namespace bookar::camclip {
namespace {

TEST(ClipBounds, AClipBeyondWhatRenderingCanAffordNamesTheFieldAndItsBounds) {
    const struct {
        std::string clip, says;
    } cases[] = {
        {R"({"blur": [{"frame": 0, "value": 1e6}]})", "a \"blur\" value must be from 0 to 50 pixels"},
        {R"({"blur": [{"frame": 0, "value": -1}]})", "a \"blur\" value must be from 0 to 50 pixels"},
        {R"({"noise": [{"frame": 0, "value": 1000}]})", "a \"noise\" value must be from 0 to 255 grey levels"},
        {R"({"light": [{"frame": 0, "value": 50}]})", "a \"light\" value must be from 0 to 10 times the brightness"},
        {R"({"frames": 1e9})", "\"frames\" must be from 0 to 100000"},
        {R"({"size": [100000, 480]})", "\"size\" must be from 16 to 4096 pixels each way"},
        {R"({"exposure": 3})", "\"exposure\" must be from 0 to 1 of a frame"},
        {R"({"hands": [{"from": 0, "to": 1, "start": [0, 0], "size": [1e9, 10]}]})", "a hand's \"size\" must be from 1 to 16384 pixels"},
        {R"({"hands": [{"from": 0, "to": 1, "start": [1e9, 0]}]})", "a hand's \"start\" must be from -16384 to 16384 pixels"},
        {R"({"pages": [{"name": "Earth", "path": [{"frame": 0, "position": [0, 0, 1e9]}]}]})",
         "a key's position must be from -100 to 100 metres"},
        {R"({"pages": [{"name": "Earth", "path": [{"frame": 0, "turn": [0, 1e7, 0]}]}]})", "a key's turn must be from -3600 to 3600 degrees"},
        {R"({"table": 3})", "\"table\" must be the path of a picture"},
    };
    // The whole message is compared, so a bound or a wording changed in the parser has to be
    // changed in the table too. An exception of another type leaves the loop and fails the test
    // with the remaining cases not run.
    for (const auto& c : cases) {
        try {
            // Parsing alone must refuse the clip. No renderer is made here, so a size of 100000
            // has to be caught before a frame of that size is ever asked for.
            ClipSpec::parse(c.clip);
            ADD_FAILURE() << c.clip << " was taken";
        } catch (const ClipError& e) {
            EXPECT_EQ(std::string(e.what()), c.says) << c.clip;
        }
    }
    // The upper bounds themselves are allowed: 100000 frames, a blur of 50 and an exposure of 1
    // are the limits named in the messages above, and the two values checked below come back
    // unreduced.
    const ClipSpec fine = ClipSpec::parse(R"({"frames": 100000, "blur": [{"frame": 0, "value": 50}], "exposure": 1})");
    EXPECT_EQ(fine.frames, 100000);
    EXPECT_EQ(fine.blur.front().value, 50);
}

TEST(ClipBounds, ATablePictureThatCannotBeReadIsAnError) {
    try {
        // The renderer is a temporary that is never asked for a frame, so the unreadable picture
        // has to be reported by the time it is constructed, not at the first render.
        ClipRenderer(ClipSpec::parse(R"({"table": "/no/such/table.png"})"), {});
        ADD_FAILURE() << "rendered";
    } catch (const ClipError& e) {
        EXPECT_EQ(std::string(e.what()), "the table picture /no/such/table.png cannot be read: it cannot be opened");
    }
}

}  // namespace
}  // namespace bookar::camclip
