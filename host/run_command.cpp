/*
 * Works out the content and data folders and takes one run of the app from its options to an exit
 * code. runApp() first refuses options that clash or cannot be used, then builds the engine,
 * connects its log, device record, frames and sound to their outputs, and loads the scene. Its
 * loop runs one frame at a time, with input from the timeline and the front end, until the frame
 * limit or a quit. The dumps are taken from the engine after the loop; shutdown and the summary
 * come last. Clashing options return 2, other failures 1.
 */
#include "host/run_command.h"

#include <algorithm>
#include <tuple>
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
#include "platform/ar/camera_feed.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_file_writer.h"
#include "platform/base/system_clock.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/engine_options.h"
#include "platform/frame/render_system.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_dump.h"
#include "platform/registration.h"
#include "platform/services/device_sensors.h"
#include "platform/services/runtime_permissions.h"
#include "platform/services/settings.h"
#include "platform/services/web_request.h"

namespace bookar {

namespace fs = std::filesystem;

// The content installed beside the program comes first: for /opt/app/bin/bookar that is
// /opt/app/share/bookar/content. The folder fixed at build time is added in every case, so the
// list is never empty and its last entry can be used without a check.
std::vector<fs::path> builtInContentPlaces() {
    std::vector<fs::path> places;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) places.push_back(program.parent_path().parent_path() / "share/bookar/content");
    places.push_back(BOOKAR_CONTENT_DIR);
    return places;
}

// The first place that has a scenes folder wins. When none has, the last place is returned
// although it may not exist, and it is left to the scene check in runApp() to report a scene that
// is not found.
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
    // An empty HOME counts as unset, since it would give a path relative to the current folder.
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

int runApp(const RunOptions& options, std::ostream& out, std::ostream& err, RunFrontEnd* frontEnd) {
    Timeline timeline;
    if (options.input) {
        try {
            timeline = Timeline::load(*options.input);
        } catch (const TimelineError& e) {
            err << "bookar: " << e.what() << '\n';
            return 1;
        }
    }
    if (options.camera && timeline.reportsPages()) {
        err << "bookar: --camera and an input file that reports tracked pages (\"images\", \"removed\") cannot be "
               "used together: the camera's frames say which pages are seen (bookar --help tells the usage)\n";
        return 2;
    }
    // Each pair of lists is compared, as written, so that no name is left with two answers when
    // they are set on the engine below.
    for (const auto& [one, other, names] :
         {std::tuple{&options.grant, &options.deny, "--grant and --deny"},
          {&options.grant, &options.tap, "--grant and --tap"}, {&options.deny, &options.tap, "--deny and --tap"}})
        for (const std::string& name : *one)
            if (std::find(other->begin(), other->end(), name) != other->end()) {
                err << "bookar: " << names << " both name the permission " << name
                    << " (bookar --help tells the usage)\n";
                return 2;
            }
    // Checked before any frame runs, so that a long run does not fail at its end.
    for (const auto& [file, what] : {std::pair{&options.dump, "the dump"}, {&options.guiDump, "the GUI dump"}}) {
        // Only the folder is checked, not whether the file can be written. A bare name such as
        // dump.json has an empty parent path and means the current folder, so it passes.
        if (!*file) continue;
        const fs::path folder = (*file)->parent_path();
        std::error_code error;
        if (!folder.empty() && !fs::is_directory(folder, error)) {
            err << "bookar: cannot write " << what << " to " << (*file)->string() << ": the folder "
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
    engineOptions.app.screen = options.screen;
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
        // engineOptions is moved from here and must not be read afterwards; later code takes its
        // values from options.
        engine = std::make_unique<Engine>(std::move(engineOptions));
        addPlatformParts(*engine);
    } catch (const SettingsError& e) {
        err << "bookar: " << e.what() << '\n';
        return 1;
    }
    // Each line is flushed, so a pipe or a file sees it when it happens.
    RunSummary summary(fs::absolute(options.data));
    // Set before the scene is loaded, so that errors logged by the load are printed and counted;
    // the message about a scene that cannot be loaded points the user to them.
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
    engine->system<DeviceSensors>().hasGyroscope = !options.noGyroscope;
    engine->system<RandomSource>().seed(options.seed);
    for (const auto& [names, answer] : {std::pair{&options.grant, RuntimePermissions::Answer::Grant},
                                        {&options.deny, RuntimePermissions::Answer::Deny},
                                        {&options.tap, RuntimePermissions::Answer::None}})
        for (const std::string& name : *names) engine->system<RuntimePermissions>().setAnswer(permissionNamed(name), answer);
    // A camera that cannot be opened is an error line; the app runs on and sees no page.
    if (options.camera)
        if (auto feed = openCameraFeed(*options.camera, options.cameraLens, engine->content, engine->log))
            engine->system<ARSource>().setFeed(std::move(feed));

    if (!engine->scenes.exists(options.scene)) {
        // The folders searched, so that a moved program tells where it looked.
        std::string searched;
        const fs::path used = builtInContent();
        // Places before the one in use are those without a scenes folder, so they are listed as
        // absent. If no place has one, the last is in use and the others are named here.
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

    // Only a run that writes frames draws them.
    std::optional<FrameOutput> frameOutput;
    if (options.frameOutput.any()) {
        try {
            frameOutput.emplace(options.frameOutput, *engine);
        } catch (const std::runtime_error& e) {
            err << "bookar: " << e.what() << '\n';
            return 1;
        }
        engine->system<RenderSystem>().drawFramesWhere([&frameOutput](int64_t n) { return frameOutput->wants(n); });
    }
    // Accepts every frame number, and so covers the frames that frameOutput wants as well.
    if (frontEnd) engine->system<RenderSystem>().drawFramesWhere([](int64_t) { return true; });
    if (options.date) engine->system<LocalTime>().fixAtFrameZero(*options.date);

    // Only a run that keeps its sound mixes it.
    std::optional<SoundFileWriter> sound;
    if (options.audio) {
        try {
            sound.emplace(*options.audio);
        } catch (const SoundFileError& e) {
            err << "bookar: " << e.what() << '\n';
            return 1;
        }
        engine->system<AudioMixer>().setOutput([&sound](std::span<const float> samples) { sound->write(samples); });
    }
    // Without a frame time, frames follow real time at 60 a second. With
    // one they run unpaced, except while a web request is in flight: then a
    // frame lasts its frame time in real time too, so that time limits
    // counted in game time hold against servers answering in real time.
    using RealClock = std::chrono::steady_clock;
    // A frame time of 0.02 gives 20 milliseconds; without one, 16667 microseconds is a sixtieth of
    // a second, rounded.
    const auto frameLength = options.frameTime ? std::chrono::duration_cast<RealClock::duration>(
                                                     std::chrono::duration<double>(*options.frameTime))
                                               : std::chrono::microseconds(16667);
    auto frameStart = RealClock::now();
    int64_t frame = 0;
    // The frame number is captured by reference, so each call sees the loop's current one. The
    // timeline goes first, and the front end's input is applied on top of it.
    engine->frameInput = [&] {
        timeline.apply(frame, *engine);
        if (frontEnd) frontEnd->frameInput(*engine);
    };
    // With no frame limit the run goes on until a quit; a limit of 0 runs no frame but still
    // writes the dumps and the summary.
    for (; !options.frames || frame < *options.frames; ++frame) {
        engine->frame();
        if (frameOutput) {
            if (std::string problem = frameOutput->afterFrame(frame); !problem.empty()) {
                err << "bookar: " << problem << '\n';
                return 1;
            }
        }
        summary.framePages(engine->system<ARSource>());
        if (frontEnd) frontEnd->showFrame(*engine);
        // Tested after the frame and just before quitRequested, so a signal that comes during a
        // frame ends the run with that frame, on the same path as the app's own quit.
        if (quitSignalled()) engine->app.quit();
        if (engine->app.quitRequested) break;
        const auto frameEnd = frameStart + frameLength;
        // A front end paces the run itself.
        const bool paced = !options.frameTime && !frontEnd;
        if (paced)
            std::this_thread::sleep_until(frameEnd);
        else if (options.frameTime && engine->web.inFlight() > 0)
            engine->web.progressUntil(frameEnd);
        // A paced run counts from the planned end, not from now, so oversleeping does not add up.
        // If a frame starting at 0 takes 40 ms, the ends at 16.7 and 33.3 ms have passed, so the
        // next frame follows without a sleep, and if that one is quick the pace is regained at 50
        // ms. An unpaced run measures each frame from its real start.
        frameStart = paced ? frameEnd : RealClock::now();
    }
    if (engine->app.quitRequested) out << "info: app quit in frame " << frame << std::endl;
    // The break leaves the loop before the number is raised, so a quit in frame 4 means 5 frames,
    // while a limit of 5 ends with the number already at 5.
    const int64_t framesRun = engine->app.quitRequested ? frame + 1 : frame;

    if (sound) {
        // The mixer's callback writes to sound, so it is taken off before the file is closed.
        engine->system<AudioMixer>().setOutput({});
        try {
            sound->close();
        } catch (const SoundFileError& e) {
            err << "bookar: " << e.what() << '\n';
            return 1;
        }
        summary.soundWritten(*options.audio);
    }
    // Written before engine->shutdown(), so it shows the scenes as the last frame left them.
    if (options.dump) {
        std::ofstream file(*options.dump, std::ios::binary);
        file << dumpScenes(*engine).dump(2) << '\n';
        if (!file) {
            err << "bookar: cannot write the dump to " << options.dump->string() << '\n';
            return 1;
        }
        summary.dumpWritten(*options.dump);
    }
    if (options.guiDump) {
        std::ofstream file(*options.guiDump, std::ios::binary);
        file << guiDrawListJson(engine->system<Gui>().lastFrame());
        if (!file) {
            err << "bookar: cannot write the GUI dump to " << options.guiDump->string() << '\n';
            return 1;
        }
        summary.guiDumpWritten(*options.guiDump);
    }
    // The error returns above skip both this call and the summary, so a run that could not write a
    // requested output prints no summary.
    engine->shutdown();
    summary.write(out, framesRun, engine->time.time, engine->settings);
    return 0;
}

}  // namespace bookar
