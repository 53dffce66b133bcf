#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bookar {

enum class SettingType { Int, Float, String };

struct SettingValue {
    SettingType type;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// Thrown when the settings file cannot be opened; the message names the file and the reason.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Persistent typed key/value store: one SQLite file in the app's data folder.
// Every write is committed before it returns. An instance is meant for one thread
// at a time (it keeps prepared statements); several instances, also in several
// processes, may share one file.
class Settings {
public:
    // Opens (creating folders and file as needed) DATA_DIR/settings.sqlite3. Throws SettingsError
    // when it cannot be opened. Read and write failures after opening are reported through
    // onError (one line of text); writes then return false, reads behave as if the key were absent.
    explicit Settings(const std::filesystem::path& dataDir,
                      std::function<void(const std::string&)> onError = {});
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

    bool hasKey(std::string_view key) const;
    // Typed reads give the fallback when the key is absent or holds another type.
    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    std::optional<SettingValue> get(std::string_view key) const;

    // Each replaces any value of any type under the key.
    bool setInt(std::string_view key, int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    // Writes a value of whichever type it holds.
    bool set(std::string_view key, const SettingValue& value);
    // An absent key is not an error: nothing happens and it returns true.
    bool deleteKey(std::string_view key);

    // All settings, sorted by key in byte order.
    std::vector<std::pair<std::string, SettingValue>> list() const;

private:
    bool store(std::string_view key, SettingType type, int64_t number, std::string_view text);
    void report(const std::string& what) const;
    void close() noexcept;

    std::filesystem::path file_;
    std::function<void(const std::string&)> onError_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

std::string_view settingTypeName(SettingType type);  // "int", "float", "string"
// Int as decimal, float as the shortest text that reads back to the same float, string as is.
std::string formatSettingValue(const SettingValue& value);

}  // namespace bookar
