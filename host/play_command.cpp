#include "host/play_command.h"

#include <optional>
#include <string>
#include <vector>

#include "host/play_events.h"
#include "host/play_window.h"
#include "platform/ar/ar_source.h"
#include "platform/ar/reference_image_library.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/frame/render_system.h"
#include "platform/gui/gui.h"

namespace bookar {

namespace {

// Where a page shown by its number key is: 0.4 m before the camera's start,
// turned -90 degrees about X so that its face (its local up) looks at the camera.
constexpr Vec3 shownPagePosition{0, 0, 0.4f};
// The quaternion holds half the angle: for -90 degrees, cos(-45°) = 0.7071 goes into w and
// sin(-45°) = -0.7071 into x.
const Quat shownPageRotation(0.70710678f, -0.70710678f, 0, 0);

class PlayFrontEnd : public RunFrontEnd {
public:
    // Number keys place pages only when no camera is chosen, because a camera's feed is then the
    // one that says which pages are seen.
    PlayFrontEnd(PlayWindow& window, const RunOptions& options)
        : window_(window), events_(options.screen.width, options.screen.height), pagesByKey_(!options.camera) {}

    void frameInput(Engine& engine) override {
        window_.pollEvents(events_);
        const PlayFrame& frame = events_.takeFrame();
        if (frame.resized) {
            engine.app.screen.width = frame.resized->first;
            engine.app.screen.height = frame.resized->second;
        }
        if (!frame.touches.empty()) engine.input.setTouches(frame.touches);
        for (const auto& [key, down] : frame.keys) engine.input.setKey(key, down);
        Gui& gui = engine.system<Gui>();
        for (Key key : frame.pressed) gui.pressKey(key);
        if (!frame.text.empty()) gui.typeText(frame.text);
        // A digit typed into a text field is the field's alone.
        if (pagesByKey_ && !gui.takesText())
            for (int page : frame.pages) togglePage(engine, page);
        if (frame.closed) engine.app.quit();
    }

    void showFrame(Engine& engine) override { window_.show(engine.system<RenderSystem>().captureDisplay()); }

private:
    // Shows the library's page of that number, or hides it when it is shown.
    void togglePage(Engine& engine, int page) {
        const std::vector<std::string>& pages = libraryPages(engine);
        // A number past the library's end does nothing: with three pages, key 5 gives index 4 and
        // is ignored.
        if (page >= static_cast<int>(pages.size())) return;
        ARSource& source = engine.system<ARSource>();
        const std::string& name = pages[static_cast<size_t>(page)];
        if (source.find(name))
            source.remove(name);
        else
            source.report(name, TrackingState::Tracking, shownPagePosition, shownPageRotation);
    }

    // Read at the first number key; a library that cannot be read is one error line.
    const std::vector<std::string>& libraryPages(Engine& engine) {
        if (pages_) return *pages_;
        // Filled with an empty list before the load is tried, so a failure is remembered too:
        // later number keys find no pages and log no second error.
        pages_.emplace();
        try {
            if (const auto file = engine.content.resource("AR/ReferenceImageLibrary"))
                *pages_ = ReferenceImageLibrary::load(*file).names;
            else
                engine.log.error("play: there is no reference image library AR/ReferenceImageLibrary to show pages of");
        } catch (const ReferenceImageLibraryError& e) {
            engine.log.error(std::string("play: ") + e.what());
        }
        return *pages_;
    }

    PlayWindow& window_;
    PlayEvents events_;
    bool pagesByKey_;
    std::optional<std::vector<std::string>> pages_;
};

}  // namespace

int playApp(const RunOptions& options, std::ostream& out, std::ostream& err) {
    // Optional so that the window can be built inside the try block and still live until runApp
    // returns.
    std::optional<PlayWindow> window;
    try {
        window.emplace("bookar", options.screen.width, options.screen.height);
    } catch (const PlayWindowError& e) {
        err << "bookar: " << e.what() << '\n';
        return 1;
    }
    PlayFrontEnd frontEnd(*window, options);
    return runApp(options, out, err, &frontEnd);
}

}  // namespace bookar
