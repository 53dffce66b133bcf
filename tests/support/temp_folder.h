#pragma once
// Temporary folders for tests and benchmarks.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace bookar::test_support {

// A folder of its own per use, so tests may run in parallel; removed with
// everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        do {
            path = std::filesystem::temp_directory_path() /
                   ("bookar-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // content/scenes/NAME.json with the given JSON array of objects.
    void writeScene(const std::string& name, const std::string& objectsJson) const {
        write("scenes/" + name + ".json",
              "{\"scene\": \"" + name + "\", \"objects\": " + objectsJson + "}");
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(path / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path path;
};

}  // namespace bookar::test_support
