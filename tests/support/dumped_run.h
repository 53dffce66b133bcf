#pragma once
// A `bookar run` of the app in this process, 0.02 s a frame and unpaced, with
// a scripted timeline, keeping what it printed and the dump it wrote at exit,
// and finding objects and their components' fields in that dump.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "host/run_command.h"
#include "support/temp_folder.h"

namespace bookar::test_support {

class DumpedRun {
public:
    // Runs `frames` frames from `scene` with the other options as given;
    // returns the exit code. The dump is null when the run wrote none.
    int run(const std::string& scene, const std::string& timeline, int frames, RunOptions options = {}) {
        scratch.write("input.json", timeline);
        options.data = data.path;
        options.scene = scene;
        options.frames = frames;
        options.frameTime = 0.02;
        options.input = scratch.path / "input.json";
        options.dump = scratch.path / "dump.json";
        std::ostringstream out, err;
        const int code = runApp(options, out, err);
        output = out.str();
        errors = err.str();
        dump = nullptr;
        if (std::ifstream dumped(*options.dump); dumped) dump = nlohmann::json::parse(dumped);
        return code;
    }

    const nlohmann::json& object(const std::string& path) const {
        for (const nlohmann::json& o : dump)
            if (o["path"] == path) return o;
        throw std::runtime_error("no object " + path + " in the dump");
    }

    // The fields of the object's component of that type.
    const nlohmann::json& fields(const std::string& path, const std::string& type) const {
        const nlohmann::json& o = object(path);
        for (size_t i = 0; i < o["components"].size(); ++i)
            if (o["components"][i] == type) return o["fields"][i];
        throw std::runtime_error("no " + type + " on " + path + " in the dump");
    }

    TempFolder data, scratch;
    std::string output, errors;
    nlohmann::json dump;
};

}  // namespace bookar::test_support
