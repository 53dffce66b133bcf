// bookar: the desktop host of the app.
//   bookar run [options]                 runs the app headless
//   bookar play [options]                the same, live in a window
//   bookar settings --data DIR ACTION    reads and edits the stored settings
//   bookar --version
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/play_command.h"
#include "host/quit_signal.h"
#include "host/run_command.h"
#include "host/settings_command.h"
#include "platform/services/system_language.h"

namespace {

// WIDTHxHEIGHT, each a whole number of pixels from 1 to 16384.
bool parseScreenSize(const std::string& text, bookar::Screen& screen) {
    // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves "720x2",
    // which fails the digits test.
    const size_t x = text.find('x');
    auto whole = [](const std::string& digits, int& out) {
        // The limit of five digits keeps std::stoi within int, so it cannot throw here; the range
        // is checked on the number afterwards.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= 1 && out <= 16384;
    };
    int width = 0, height = 0;
    if (x == std::string::npos || !whole(text.substr(0, x), width) || !whole(text.substr(x + 1), height)) return false;
    // The screen is changed only once both numbers have passed, so refused text leaves it as it
    // was.
    screen.width = width;
    screen.height = height;
    return true;
}

// A finite number from `min` to `max`; CLI::Range lets "nan" through, as
// every comparison with it is false.
CLI::Validator finiteRange(double min, double max) {
    auto text = [](double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    // The range is turned to text once and copied into the validator, which is used after this
    // function has returned.
    const std::string range = text(min) + " to " + text(max);
    return CLI::Validator(
        [min, max, range](std::string& given) {
            char* end = nullptr;
            const double value = std::strtod(given.c_str(), &end);
            // Text without a number leaves `end` at its start, and trailing characters leave it
            // before the terminator, so both "" and "90deg" are refused.
            return end != given.c_str() && *end == 0 && value >= min && value <= max
                       ? std::string()
                       : "must be a number from " + range + ", not " + given;
        },
        "NUMBER in " + range);
}

// Declares the command line to CLI11, parses it into the options and hands over to the chosen
// command, whose result becomes the exit code. Here 2 stands for a wrong command line and 1 for a
// calibration file that cannot be used.
int run(int argc, char** argv) {
    using namespace bookar;
    CLI::App app{"bookar: the AR book companion app, run headless on the desktop", "bookar"};
    // Exactly one subcommand must be given, so after a successful parse either the run command or
    // the settings command is set.
    app.require_subcommand(1);
    app.set_version_flag("--version", "bookar " BOOKAR_VERSION);

    RunOptions run;
    std::string screenSize = "1280x720";
    std::string platform = "desktop";
    CLI::App* runCommand = app.add_subcommand("run", "Run the app from its boot scene (play: live in a window)");
    // `play` takes the same options; the word typed tells which it is.
    runCommand->alias("play");
    // CLI11 reports the same subcommand for both words, so the first argument itself is compared.
    const bool play = argc > 1 && std::string(argv[1]) == "play";
    CLI::Option* dataOption =
        runCommand->add_option("--data", run.data, "The app's data folder (stored settings, device record)");
    runCommand->add_option("--scene", run.scene, "The scene to start with")->capture_default_str();
    // The check looks at the text before it is converted, so a sign, a fraction or an exponent is
    // refused.
    runCommand->add_option("--frames", run.frames, "Frames to run; until the app quits when not given")
        ->check(CLI::Validator(
            [](std::string& text) {
                return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos
                           ? std::string()
                           : "must be a whole number from 0, not " + text;
            },
            "N"));
    runCommand->add_option("--content", run.content, "An extra content folder (repeatable; later ones win)");
    runCommand->add_option("--platform", platform, "android or desktop")
        ->check(CLI::IsMember({"android", "desktop"}))
        ->capture_default_str();
    runCommand->add_flag("--editor", run.editor, "Development mode: no tracking");
    runCommand->add_option("--language", run.language, "The system language (README.md lists the names)")
        ->check(CLI::Validator(
            [](std::string& name) {
                std::string known;
                for (std::string_view language : systemLanguages) known += (known.empty() ? "" : ", ") + std::string(language);
                return isSystemLanguage(name) ? std::string() : "unknown system language " + name + "; one of: " + known;
            },
            "NAME"))
        ->capture_default_str();
    runCommand->add_option("--frame-time", run.frameTime, "Exact seconds per frame; runs unpaced")
        ->check(CLI::Validator(
            [](std::string& text) {
                char* end = nullptr;
                double seconds = std::strtod(text.c_str(), &end);
                return end != text.c_str() && *end == 0 && seconds > 0 && seconds <= 10
                           ? std::string()
                           : "must be a number of seconds above 0 and at most 10, not " + text;
            },
            "S"));
    // The validator does the real work here: it writes the parsed size straight into run.screen.
    // The string only holds the text and the default shown in the help; changing that default does
    // not change the screen used when the option is absent.
    runCommand->add_option("--screen", screenSize, "The screen's size in pixels, WIDTHxHEIGHT")
        ->check(CLI::Validator(
            [&run](std::string& text) {
                return parseScreenSize(text, run.screen) ? std::string()
                                                         : "must be WIDTHxHEIGHT in pixels, each 1 to 16384, not " + text;
            },
            "WIDTHxHEIGHT"))
        ->capture_default_str();
    runCommand->add_option("--dpi", run.screen.dpi, "The screen's density in dots per inch")
        ->check(finiteRange(1, 10000))
        ->capture_default_str();
    runCommand->add_option("--frames-out", run.frameOutput.framesFolder,
                           "Write the rendered screen as DIR/frame-000123.png (see --every)");
    // The lower bound of 1 matters beyond good manners: FrameOutput takes the frame number's
    // remainder by this value, and 0 would be a division by zero.
    runCommand->add_option("--every", run.frameOutput.every, "With --frames-out: every Nth frame")
        ->check(CLI::Range(int64_t{1}, int64_t{1} << 40))
        ->capture_default_str();
    runCommand->add_option_function<std::vector<std::string>>(
        "--screenshot",
        [&run](const std::vector<std::string>& shots) {
            for (const std::string& shot : shots) {
                int64_t frame = 0;
                std::filesystem::path file;
                if (!parseScreenshot(shot, frame, file))
                    throw CLI::ValidationError("--screenshot", "must be FRAME:FILE, not " + shot);
                // Screenshots are kept by frame, so a later one for the same frame replaces the
                // earlier: 12:a.png followed by 12:b.png writes only b.png.
                run.frameOutput.screenshots[frame] = file;
            }
        },
        "Write the rendered screen of frame N to FILE (N:FILE, repeatable)");
    runCommand->add_option_function<std::string>(
        "--date",
        [&run](const std::string& text) {
            // The parsed value is stored first and then tested; an empty one means the text was
            // not a date and time, and the throw ends the parse.
            run.date = parseLocalDateTime(text);
            if (!run.date)
                throw CLI::ValidationError("--date", "must be a local date and time like 2021-03-07T14:05:09, not " + text);
        },
        "The local date and time at frame 0, e.g. 2021-03-07T14:05:09 (default: the real one)");
    runCommand->add_option("--input", run.input, "A timeline of input events (JSON)");
    runCommand->add_option("--dump", run.dump, "At exit, write the open scenes' objects to this file (JSON)");
    runCommand->add_option("--gui-dump", run.guiDump, "At exit, write the GUI's draw list of the last frame to this file (JSON)");
    runCommand->add_option("--audio", run.audio, "Write the session's sound to this WAV file (48 kHz stereo)");
    runCommand->add_option("--analytics-secret-file", run.analyticsSecretFile,
                           "A file holding the analytics secret (else $BOOKAR_ANALYTICS_SECRET)");
    CLI::Option* cameraOption = runCommand->add_option(
        "--camera", run.camera, "Recognise pages in a camera source: a video file, a folder of numbered images or a V4L2 device");
    CLI::Option* fovOption =
        runCommand->add_option("--camera-fov", run.cameraLens.fieldOfView, "The camera's horizontal field of view, degrees")
            ->check(finiteRange(1, 179))
            ->capture_default_str()
            ->needs(cameraOption);
    // Only the path is taken during parsing; the file is read afterwards. It replaces the whole
    // lens, field of view included, which is why the two options exclude each other.
    std::optional<std::filesystem::path> cameraCalibration;
    runCommand->add_option("--camera-calibration", cameraCalibration,
                           "The camera's calibration (YAML, XML or JSON with camera_matrix, image_width, image_height)")
        ->needs(cameraOption)
        ->excludes(fovOption);

    runCommand->add_flag("--no-gyroscope", run.noGyroscope, "The device has no gyroscope (tilt reads the accelerometer)");
    runCommand->add_option("--seed", run.seed, "The seed of the engine's random numbers")->capture_default_str();
    // One validator serves the three permission options below. With the comma as delimiter,
    // "camera,storage" becomes two values, and each is checked by itself.
    const auto permissionNames = CLI::IsMember({"camera", "storage"});
    runCommand->add_option("--grant", run.grant, "Permissions the user grants when asked: camera,storage (the default)")
        ->delimiter(',')
        ->check(permissionNames);
    runCommand->add_option("--deny", run.deny, "Permissions the user denies when asked: camera, storage or both")
        ->delimiter(',')
        ->check(permissionNames);
    runCommand->add_option("--tap", run.tap,
                           "Permissions whose dialog waits for the user's tap on Allow or Deny: camera, storage or both")
        ->delimiter(',')
        ->check(permissionNames);

    std::filesystem::path settingsData;
    CLI::App* settingsCommand = app.add_subcommand("settings", "Read and edit the stored settings");
    settingsCommand->add_option("--data", settingsData, "The app's data folder")->required();
    // An unknown action word is left over, for the settings command to name.
    settingsCommand->allow_extras();
    // The words after an action are taken as they are, so "set K int -5" works.
    struct SettingsAction {
        const char* name;
        const char* about;
    };
    constexpr SettingsAction settingsActions[] = {
        {"list", "list: print each stored setting as \"KEY\" TYPE VALUE, one a line"},
        {"get", "get KEY: print the setting's type and value; exit 1 when it is absent"},
        {"set", "set KEY int|float|string VALUE: store the setting"},
        {"delete", "delete KEY: remove the setting"},
    };
    // Keeps the action subcommands in the order of the table, so that the one the user typed can
    // be looked up after the parse.
    std::vector<CLI::App*> settingsWords;
    for (const SettingsAction& action : settingsActions)
        settingsWords.push_back(settingsCommand->add_subcommand(action.name, action.about)->prefix_command());

    // CLI11 would take an unknown first word for a stray argument.
    if (argc > 1 && argv[1][0] != '-') {
        const std::string word = argv[1];
        if (word != "run" && word != "play" && word != "settings") {
            std::cerr << "bookar: unknown subcommand \"" << word << "\"; the subcommands are run, play and settings"
                      << " (bookar --help tells the usage)\n";
            return 2;
        }
    }

    try {
        // CLI11 reports help and version requests by exception too. Their types derive from
        // ParseError, so they must be caught before it, or asking for help would be printed as an
        // error with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "bookar: " << e.what() << " (bookar --help tells the usage)\n";
        return 2;
    }

    // A CLI11 subcommand converts to true when it was given on the command line.
    if (*runCommand) {
        // The count tells whether --data was typed, so the default folder is looked up only when
        // it is needed.
        if (!dataOption->count()) run.data = defaultDataFolder(std::cerr);
        // The option's check lets through just the two names, so whatever is not android is
        // desktop.
        run.platform = platform == "android" ? Platform::Android : Platform::Desktop;
        // The calibration is loaded before the app starts, so an unusable file ends the command
        // with one error line and no session.
        if (cameraCalibration) {
            try {
                run.cameraLens = CameraLens::fromCalibrationFile(*cameraCalibration);
            } catch (const CalibrationError& e) {
                std::cerr << "bookar: " << e.what() << '\n';
                return 1;
            }
        }
        // Must come before the call below, which returns only when the session is over. The
        // settings command does not pass here.
        quitOnSignals();
        return play ? playApp(run, std::cout, std::cerr) : runApp(run, std::cout, std::cerr);
    }
    // Puts the action's name back in front of the words left after it: "set K int -5" is handed on
    // as set, K, int and -5.
    for (CLI::App* action : settingsWords) {
        if (!*action) continue;
        std::vector<std::string> words{action->get_name()};
        for (std::string& word : action->remaining()) words.push_back(std::move(word));
        return runSettingsCommand(settingsData, words, std::cout, std::cerr);
    }
    // Reached when no known action was typed. The leftover words, possibly none, go on as they
    // are, so the settings command decides what to answer.
    return runSettingsCommand(settingsData, settingsCommand->remaining(), std::cout, std::cerr);
}

}  // namespace

// Whatever the commands do not handle themselves still ends in one line and
// exit code 1, not an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bookar: " << e.what() << "\n";
    } catch (...) {
        // Catches thrown values that do not derive from std::exception and so carry no message to
        // print.
        std::cerr << "bookar: an unexpected error\n";
    }
    return 1;
}
