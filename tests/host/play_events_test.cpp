// The play window's events as the app sees them, frame by frame: mouse to
// touches, keys to keys, axes and GUI presses, text, pages, resize and close.
#include "host/play_events.h"

#include <cstring>
#include <sstream>

#include <SDL.h>
#include <gtest/gtest.h>

namespace bookar {
namespace {

// Feeds hand-made SDL events to PlayEvents and compares what each frame then reports. The builders
// below fill only the fields that matter for one kind of event. A test passes the events of a
// frame to handle and then calls takeFrame, which closes that frame; the touches are turned into a
// line of text by describe, and the rest is read from the PlayFrame directly. Held buttons, keys
// and waiting presses carry over from frame to frame, so the order of the calls is part of each
// case.
constexpr int width = 400, height = 300;

SDL_Event button(bool down, int x, int y, uint8_t which = SDL_BUTTON_LEFT) {
    // SDL_Event is a union with the type in front, so the type must match the member filled in.
    // Zeroing it first leaves every field not set here at 0.
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}
SDL_Event press(int x, int y) { return button(true, x, y); }
SDL_Event release(int x, int y) { return button(false, x, y); }
SDL_Event move(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}
SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = code;
    // SDL reports a held key as further key-down events that differ from the first only in this
    // flag.
    event.key.repeat = repeat;
    return event;
}
SDL_Event wheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    return event;
}
SDL_Event window(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}
SDL_Event typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // One byte is held back because strncpy adds no terminator when the text fills the length; the
    // zeroed event supplies it.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

// "ID PHASE X,Y +DX,DY" per touch, space separated; touch y counts from the bottom.
std::string describe(const std::vector<Touch>& touches) {
    // Indexed by the phase's number, so this order must match that of the enumerators.
    static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::ostringstream text;
    // The position is 0 until something is written, so the first touch gets no space before it.
    // The plus sign is fixed text, which is why a move to the left reads "+-10".
    for (const Touch& t : touches)
        text << (text.tellp() > 0 ? " " : "") << t.fingerId << ' ' << phases[static_cast<int>(t.phase)] << ' '
             << t.position.x << ',' << t.position.y << " +" << t.deltaPosition.x << ',' << t.deltaPosition.y;
    return text.str();
}

// The two lists run in step: frames[f] is handled before the takeFrame whose touches must read
// touches[f]. An empty event list is still a frame, needed to see a touch rest, end or be
// cancelled.
struct MouseCase {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;  // the events before each frame
    std::vector<std::string> touches;            // each frame's touches
};

TEST(PlayEventsTest, MouseButtonCtrlAndWheelGiveEachFramesTouches) {
    const SDL_Event ctrlDown = key(SDLK_LCTRL, true), ctrlUp = key(SDLK_LCTRL, false);
    // Touch y is 300 minus the mouse's y, so a click at 10,20 begins at 10,280. The mirror finger
    // is reflected about the centre 200,150: a touch at 100,250 gives 300,50. With the pointer on
    // the centre the wheel's fingers start 50 pixels to each side, and one notch up moves them 10
    // further out, to 260 and 140. From 100 pixels out, 22 notches down would overshoot the
    // centre, so they stop 1 pixel short of it, at 201 and 199.
    const MouseCase cases[] = {
        {"a click within one frame still begins, then ends",
         {{move(10, 20), press(10, 20), release(10, 20)}, {}, {}},
         {"0 began 10,280 +0,0", "0 ended 10,280 +0,0", ""}},
        {"a drag moves by the frame's motion, a still frame is stationary",
         {{press(10, 10)}, {move(15, 10), move(20, 12)}, {}, {release(20, 12)}},
         {"0 began 10,290 +0,0", "0 moved 20,288 +10,-2", "0 stationary 20,288 +0,0", "0 ended 20,288 +0,0"}},
        {"a move in the frame of the press shows in the next frame",
         {{press(10, 10), move(30, 10)}, {}},
         {"0 began 10,290 +0,0", "0 moved 30,290 +20,0"}},
        {"a release and a new press in one frame wait their turn",
         {{press(10, 10)}, {release(10, 10), press(50, 60)}, {}},
         {"0 began 10,290 +0,0", "0 ended 10,290 +0,0", "0 began 50,240 +0,0"}},
        {"moving without the button, or with the right one, is no touch",
         {{move(10, 10), button(true, 10, 10, SDL_BUTTON_RIGHT), move(20, 20)}},
         {""}},
        {"Ctrl adds a finger mirrored about the centre that moves the other way",
         {{ctrlDown, press(100, 50)}, {move(110, 40)}, {ctrlUp}, {release(110, 40)}},
         {"0 began 100,250 +0,0 1 began 300,50 +0,0", "0 moved 110,260 +10,10 1 moved 290,40 +-10,-10",
          "0 stationary 110,260 +0,0 1 ended 290,40 +0,0", "0 ended 110,260 +0,0"}},
        {"Ctrl pressed during a drag puts the second finger down then",
         {{press(100, 50)}, {ctrlDown}, {move(120, 50)}},
         {"0 began 100,250 +0,0", "0 stationary 100,250 +0,0 1 began 300,50 +0,0",
          "0 moved 120,250 +20,0 1 moved 280,50 +-20,0"}},
        {"a wheel notch up spreads two fingers about the centre, then lifts them, cancelled, clicking nothing",
         {{move(200, 150), wheel(1)}, {}, {}, {}},
         {"0 began 250,150 +0,0 1 began 150,150 +0,0", "0 moved 260,150 +10,0 1 moved 140,150 +-10,0",
          "0 canceled 260,150 +0,0 1 canceled 140,150 +0,0", ""}},
        {"notches down close the fingers at the pointer and its mirror, never past the centre",
         {{move(300, 150), wheel(-2)}, {wheel(-20)}, {}},
         {"0 began 300,150 +0,0 1 began 100,150 +0,0", "0 moved 201,150 +-99,0 1 moved 199,150 +99,0",
          "0 canceled 201,150 +0,0 1 canceled 199,150 +0,0"}},
        {"a press during the wheel's pinch waits until it lifted",
         {{move(200, 150), wheel(1), press(20, 20)}, {}, {}, {}},
         {"0 began 250,150 +0,0 1 began 150,150 +0,0", "0 moved 260,150 +10,0 1 moved 140,150 +-10,0",
          "0 canceled 260,150 +0,0 1 canceled 140,150 +0,0", "0 began 20,280 +0,0"}},
        {"the wheel during a drag is ignored",
         {{press(20, 20)}, {wheel(3)}},
         {"0 began 20,280 +0,0", "0 stationary 20,280 +0,0"}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new object, since a button still held at the end of one would show up
        // in the next.
        PlayEvents events(width, height);
        // Stops the test here on a mistake in the table, as the loop uses the frame's number to
        // index both lists.
        ASSERT_EQ(c.frames.size(), c.touches.size());
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (const SDL_Event& event : c.frames[f]) events.handle(event);
            EXPECT_EQ(describe(events.takeFrame().touches), c.touches[f]) << "frame " << f;
        }
    }
}

TEST(PlayEventsTest, KeysDriveTheAxesAndTheGuiAndNumberKeysNameThePages) {
    PlayEvents events(width, height);
    for (const SDL_Event& event :
         {key(SDLK_UP, true), key(SDLK_d, true), typed("d"), key(SDLK_d, true, true), typed("d"), key(SDLK_F1, true),
          key(SDLK_LCTRL, true), key(SDLK_3, true), key(SDLK_3, true, true), key(SDLK_KP_7, true), key(SDLK_8, true),
          key(SDLK_ESCAPE, true), key(SDLK_ESCAPE, false)})
        events.handle(event);
    const PlayFrame& frame = events.takeFrame();
    // The repeated D is no second change of the key, yet it does count as another press for the
    // GUI. The release of Escape is a change but not a press. F1, Ctrl and the digits appear in
    // neither list.
    const std::vector<std::pair<Key, bool>> keys{
        {Key::UpArrow, true}, {Key::D, true}, {Key::Escape, true}, {Key::Escape, false}};
    EXPECT_EQ(frame.keys, keys);
    EXPECT_EQ(frame.pressed, (std::vector<Key>{Key::UpArrow, Key::D, Key::D, Key::Escape}));
    EXPECT_EQ(frame.text, "dd");
    // Pages count from 0, so key 3 gives 2 and keypad 7 gives 6. The repeat of 3 adds nothing, and
    // neither does 8.
    EXPECT_EQ(frame.pages, (std::vector<int>{2, 6}));

    Input input;
    for (const auto& [k, down] : frame.keys) input.setKey(k, down);
    input.beginFrame(0.1f);
    // An axis moves gradually: a frame of 0.1 seconds takes it from 0 to 0.3, not straight to 1.
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.3f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.3f);

    events.handle(key(SDLK_UP, false));
    events.handle(key(SDLK_s, true));
    const PlayFrame& next = events.takeFrame();
    // Only changes since the last frame are listed, so D, still held, is absent.
    EXPECT_EQ(next.keys, (std::vector<std::pair<Key, bool>>{{Key::UpArrow, false}, {Key::S, true}}));
    EXPECT_TRUE(next.text.empty());
}

TEST(PlayEventsTest, AResizeMovesTheOriginOfLaterTouchesAndClosingSaysSo) {
    PlayEvents events(width, height);
    events.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 100));
    events.handle(key(SDLK_RCTRL, true));
    events.handle(press(20, 10));
    const PlayFrame& frame = events.takeFrame();
    ASSERT_TRUE(frame.resized);
    EXPECT_EQ(*frame.resized, std::make_pair(200, 100));
    // With the new height of 100, mouse y 10 becomes 90, where the old size would give 290. The
    // mirror is taken about the new centre 100,50, which puts the second finger at 180,10. The
    // right Ctrl key works like the left one.
    EXPECT_EQ(describe(frame.touches), "0 began 20,90 +0,0 1 began 180,10 +0,0");
    EXPECT_FALSE(frame.closed);
    // The new size is reported for one frame only.
    EXPECT_FALSE(events.takeFrame().resized);
    events.handle(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(events.takeFrame().closed);
}

}  // namespace
}  // namespace bookar
