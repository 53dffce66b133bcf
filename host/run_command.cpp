#include "host/run_command.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "common/analytics_secret.h"
#include "host/app_components.h"
#include "host/dump.h"
#include "host/quit_signal.h"
#include "host/run_summary.h"
#include "host/timeline.h"
#include "platform/ar/ar_source.h"
#include "platform/core/engine.h"

namespace bookar {

namespace fs = std::filesystem;

std::vector<fs::path> builtInContentPlaces() {
    std::vector<fs::path> places;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) places.push_back(program.parent_path().parent_path() / "share/bookar/content");
    places.push_back(BOOKAR_CONTENT_DIR);
    return places;
}

fs::path builtInContent() {
    const std::vector<fs::path> places = builtInContentPlaces();
    for (const fs::path& place : places) {
        std::error_code error;
        if (fs::is_directory(place / "scenes", error)) return place;
    }
    return places.back();
}

fs::path defaultDataFolder(std::ostream& err) {
    // The base directory rules take only an absolute XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "bookar";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/bookar";
    fs::path here = fs::absolute("bookar-data");
    err << "bookar: HOME is not set, so the data folder is " << here.string() << " (--data DIR chooses one)\n";
    return here;
}

namespace {

// The device record is also kept as a file in the data folder, one line per call.
class DeviceRecordFile {
public:
    explicit DeviceRecordFile(const fs::path& data) : file_(data / "device-record.txt", std::ios::app) {}
    void write(const std::string& line) {
        file_ << line << '\n';
        file_.flush();
    }

private:
    std::ofstream file_;
};

}  // namespace

int runApp(const RunOptions& options, std::ostream& out, std::ostream& err) {
    Timeline timeline;
    if (options.input) {
        try {
            timeline = Timeline::load(*options.input);
        } catch (const TimelineError& e) {
            err << "bookar: " << e.what() << '\n';
            return 1;
        }
    }
    // Checked before any frame runs, so that a long run does not fail at its end.
    if (options.dump) {
        const fs::path folder = options.dump->parent_path();
        std::error_code error;
        if (!folder.empty() && !fs::is_directory(folder, error)) {
            err << "bookar: cannot write the dump to " << options.dump->string() << ": the folder "
                << folder.string() << " does not exist\n";
            return 1;
        }
    }

    EngineOptions engineOptions;
    engineOptions.contentFolders.push_back(builtInContent());
    for (const fs::path& folder : options.content) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            err << "bookar: content folder " << folder.string() << " does not exist\n";
            return 1;
        }
        engineOptions.contentFolders.push_back(folder);
    }
    engineOptions.dataFolder = options.data;
    engineOptions.app.platform = options.platform;
    engineOptions.app.editor = options.editor;
    engineOptions.app.systemLanguage = options.language;
    try {
        engineOptions.app.analyticsSecret = loadAnalyticsSecret(options.analyticsSecretFile);
    } catch (const SecretError& e) {
        err << "bookar: " << e.what() << '\n';
        return 1;
    }
    if (options.frameTime)
        engineOptions.clock = std::make_unique<ExactClock>(*options.frameTime);
    else
        engineOptions.clock = std::make_unique<SystemClock>();

    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(std::move(engineOptions));
    } catch (const SettingsError& e) {
        err << "bookar: " << e.what() << '\n';
        return 1;
    }
    // Each line is flushed, so a pipe or a file sees it when it happens.
    RunSummary summary(fs::absolute(options.data));
    engine->log.sink = [&out, &summary](const LogLine& line) {
        const bool error = line.level != LogLevel::Info;
        out << (error ? "error: " : "info: ") << line.text << std::endl;
        summary.logLine(error, line.text);
    };
    DeviceRecordFile record(options.data);
    engine->deviceRecord.sink = [&](const std::string& line) {
        out << "device: " << line << std::endl;
        record.write(line);
        summary.deviceLine(line);
    };
    registerAppComponents(engine->registry);

    if (!engine->scenes.exists(options.scene)) {
        // The folders searched, so that a moved program tells where it looked.
        std::string searched;
        const fs::path used = builtInContent();
        for (const fs::path& place : builtInContentPlaces()) {
            if (place == used) break;
            searched += place.string() + " (absent), ";
        }
        for (const fs::path& folder : engine->content.folders()) searched += folder.string() + ", ";
        searched.resize(searched.size() - 2);
        err << "bookar: no scene named \"" << options.scene << "\" in the content folders " << searched << '\n';
        return 1;
    }
    if (!engine->scenes.load(options.scene)) {
        err << "bookar: the scene \"" << options.scene << "\" cannot be loaded (see the error above)\n";
        return 1;
    }

    // Without a frame time, frames follow real time at 60 a second. With
    // one they run unpaced, except while a web request is in flight: then a
    // frame lasts its frame time in real time too, so that time limits
    // counted in game time hold against servers answering in real time.
    using RealClock = std::chrono::steady_clock;
    const auto frameLength = options.frameTime ? std::chrono::duration_cast<RealClock::duration>(
                                                     std::chrono::duration<double>(*options.frameTime))
                                               : std::chrono::microseconds(16667);
    auto frameStart = RealClock::now();
    int64_t frame = 0;
    engine->frameInput = [&] { timeline.apply(frame, *engine); };
    for (; !options.frames || frame < *options.frames; ++frame) {
        engine->frame();
        summary.framePages(engine->system<ARSource>());
        if (quitSignalled()) engine->app.quit();
        if (engine->app.quitRequested) break;
        const auto frameEnd = frameStart + frameLength;
        if (!options.frameTime)
            std::this_thread::sleep_until(frameEnd);
        else if (engine->web.inFlight() > 0)
            engine->web.progressUntil(frameEnd);
        frameStart = options.frameTime ? RealClock::now() : frameEnd;
    }
    if (engine->app.quitRequested) out << "info: app quit in frame " << frame << std::endl;
    const int64_t framesRun = engine->app.quitRequested ? frame + 1 : frame;

    if (options.dump) {
        std::ofstream file(*options.dump, std::ios::binary);
        file << dumpScenes(*engine).dump(2) << '\n';
        if (!file) {
            err << "bookar: cannot write the dump to " << options.dump->string() << '\n';
            return 1;
        }
        summary.dumpWritten(*options.dump);
    }
    engine->shutdown();
    summary.write(out, framesRun, engine->time.time, engine->settings);
    return 0;
}

}  // namespace bookar
