// bookar: the desktop host of the app.
//   bookar run [options]                 runs the app headless
//   bookar settings --data DIR ACTION    reads and edits the stored settings
//   bookar --version
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/quit_signal.h"
#include "host/run_command.h"
#include "host/settings_command.h"
#include "platform/services/system_language.h"

namespace {

int run(int argc, char** argv) {
    using namespace bookar;
    CLI::App app{"bookar: the AR book companion app, run headless on the desktop", "bookar"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "bookar " BOOKAR_VERSION);

    RunOptions run;
    std::string platform = "desktop";
    CLI::App* runCommand = app.add_subcommand("run", "Run the app from its boot scene");
    CLI::Option* dataOption =
        runCommand->add_option("--data", run.data, "The app's data folder (stored settings, device record)");
    runCommand->add_option("--scene", run.scene, "The scene to start with")->capture_default_str();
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
    runCommand->add_option("--input", run.input, "A timeline of input events (JSON)");
    runCommand->add_option("--dump", run.dump, "At exit, write the open scenes' objects to this file (JSON)");
    runCommand->add_option("--analytics-secret-file", run.analyticsSecretFile,
                           "A file holding the analytics secret (else $BOOKAR_ANALYTICS_SECRET)");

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
    std::vector<CLI::App*> settingsWords;
    for (const SettingsAction& action : settingsActions)
        settingsWords.push_back(settingsCommand->add_subcommand(action.name, action.about)->prefix_command());

    // CLI11 would take an unknown first word for a stray argument.
    if (argc > 1 && argv[1][0] != '-') {
        const std::string word = argv[1];
        if (word != "run" && word != "settings") {
            std::cerr << "bookar: unknown subcommand \"" << word << "\"; the subcommands are run and settings"
                      << " (bookar --help tells the usage)\n";
            return 2;
        }
    }

    try {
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

    if (*runCommand) {
        if (!dataOption->count()) run.data = defaultDataFolder(std::cerr);
        run.platform = platform == "android" ? Platform::Android : Platform::Desktop;
        quitOnSignals();
        return runApp(run, std::cout, std::cerr);
    }
    for (CLI::App* action : settingsWords) {
        if (!*action) continue;
        std::vector<std::string> words{action->get_name()};
        for (std::string& word : action->remaining()) words.push_back(std::move(word));
        return runSettingsCommand(settingsData, words, std::cout, std::cerr);
    }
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
        std::cerr << "bookar: an unexpected error\n";
    }
    return 1;
}
