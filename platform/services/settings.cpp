#include "platform/services/settings.h"

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <limits>
#include <system_error>

namespace bookar {

namespace {

// The type is stored next to the value so that int 1, float 1.0 and string "1" stay distinct.
// The value column has no declared type, so SQLite keeps each value exactly as bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value NOT NULL)";

// Long enough to ride out another instance's write, short enough not to hang the app.
constexpr int kBusyTimeoutMs = 5000;

// Resets a statement when a call is done with it, so its read lock is released and no
// binding keeps pointing at the caller's strings.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// SQLite binds a null pointer as SQL NULL, and an empty string_view may have one.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

// Valid until the statement steps or resets.
std::string_view columnView(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// Reads the (type, value) columns starting at typeColumn. Rows this code did not write
// (edited by hand, say) give nothing rather than a guess.
std::optional<SettingValue> decode(sqlite3_stmt* statement, int typeColumn) {
    const int valueColumn = typeColumn + 1;
    const std::string_view type = columnView(statement, typeColumn);
    const int storage = sqlite3_column_type(statement, valueColumn);
    if (type == "string" && storage == SQLITE_TEXT) {
        SettingValue value{};
        value.type = SettingType::String;
        value.stringValue = columnView(statement, valueColumn);
        return value;
    }
    if (storage != SQLITE_INTEGER) {
        return std::nullopt;
    }
    const sqlite3_int64 number = sqlite3_column_int64(statement, valueColumn);
    if (type == "int" && number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max()) {
        SettingValue value{};
        value.type = SettingType::Int;
        value.intValue = static_cast<int32_t>(number);
        return value;
    }
    if (type == "float" && number >= 0 && number <= std::numeric_limits<uint32_t>::max()) {
        SettingValue value{};
        value.type = SettingType::Float;
        value.floatValue = std::bit_cast<float>(static_cast<uint32_t>(number));
        return value;
    }
    return std::nullopt;
}

std::string aboutKey(const char* action, std::string_view key) {
    return std::string(action) + " setting '" + std::string(key) + "'";
}

}  // namespace

Settings::Settings(const std::filesystem::path& dataDir,
                   std::function<void(const std::string&)> onError)
    : file_(fileIn(dataDir)), onError_(std::move(onError)) {
    const auto fail = [this](const std::string& why) {
        close();
        throw SettingsError("cannot open settings file " + file_.string() + ": " + why);
    };

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        fail("cannot create folder " + dataDir.string() + ": " + ec.message());
    }

    const int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        fail(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // WAL lets readers in other instances go on during a write; FULL syncs the log on every
    // commit so a completed call survives power loss too. If WAL cannot be had (some file
    // systems), the rollback journal stays, which is just as durable, so that is not an error.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(sqlite3_errmsg(db_));
    }

    const auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
        if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) {
            fail(sqlite3_errmsg(db_));
        }
    };
    prepare("SELECT type, value FROM settings WHERE key = ?1", &select_);
    prepare("SELECT key, type, value FROM settings ORDER BY key", &selectAll_);
    prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", &upsert_);
    prepare("DELETE FROM settings WHERE key = ?1", &delete_);
}

Settings::~Settings() {
    close();
}

void Settings::close() noexcept {
    for (sqlite3_stmt** statement : {&select_, &selectAll_, &upsert_, &delete_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::filesystem::path Settings::fileIn(const std::filesystem::path& dataDir) {
    return dataDir / "settings.sqlite3";
}

void Settings::report(const std::string& what) const {
    // Callers name the key, never the value: values may be private to the user.
    if (onError_) {
        onError_(what + " in " + file_.string() + ": " + sqlite3_errmsg(db_));
    }
}

bool Settings::hasKey(std::string_view key) const {
    return get(key).has_value();
}

int32_t Settings::getInt(std::string_view key, int32_t fallback) const {
    const auto value = get(key);
    return value && value->type == SettingType::Int ? value->intValue : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) const {
    const auto value = get(key);
    return value && value->type == SettingType::Float ? value->floatValue : fallback;
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    auto value = get(key);
    if (value && value->type == SettingType::String) {
        return std::move(value->stringValue);
    }
    return std::string(fallback);
}

std::optional<SettingValue> Settings::get(std::string_view key) const {
    StatementUse use(select_);
    if (bindText(select_, 1, key) != SQLITE_OK) {
        report(aboutKey("cannot read", key));
        return std::nullopt;
    }
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        return decode(select_, 0);
    }
    if (rc != SQLITE_DONE) {
        report(aboutKey("cannot read", key));
    }
    return std::nullopt;
}

bool Settings::set(std::string_view key, const SettingValue& value) {
    switch (value.type) {
        case SettingType::Int: return setInt(key, value.intValue);
        case SettingType::Float: return setFloat(key, value.floatValue);
        case SettingType::String: return setString(key, value.stringValue);
    }
    return false;
}

bool Settings::setInt(std::string_view key, int32_t value) {
    return store(key, SettingType::Int, value, {});
}

bool Settings::setFloat(std::string_view key, float value) {
    // Stored as its bit pattern: SQLite turns a NaN into NULL and may store a whole REAL as
    // an integer, which loses the sign of -0.0. The bits come back exactly.
    return store(key, SettingType::Float, std::bit_cast<uint32_t>(value), {});
}

bool Settings::setString(std::string_view key, std::string_view value) {
    return store(key, SettingType::String, 0, value);
}

bool Settings::store(std::string_view key, SettingType type, int64_t number,
                     std::string_view text) {
    StatementUse use(upsert_);
    const std::string_view typeName = settingTypeName(type);
    const int valueBound = type == SettingType::String ? bindText(upsert_, 3, text)
                                                       : sqlite3_bind_int64(upsert_, 3, number);
    // A single statement outside any transaction commits on its own before step returns.
    if (bindText(upsert_, 1, key) != SQLITE_OK || bindText(upsert_, 2, typeName) != SQLITE_OK ||
        valueBound != SQLITE_OK || sqlite3_step(upsert_) != SQLITE_DONE) {
        report(aboutKey("cannot write", key));
        return false;
    }
    return true;
}

bool Settings::deleteKey(std::string_view key) {
    StatementUse use(delete_);
    if (bindText(delete_, 1, key) != SQLITE_OK || sqlite3_step(delete_) != SQLITE_DONE) {
        report(aboutKey("cannot delete", key));
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, SettingValue>> Settings::list() const {
    StatementUse use(selectAll_);
    std::vector<std::pair<std::string, SettingValue>> settings;
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        if (auto value = decode(selectAll_, 1)) {
            settings.emplace_back(columnView(selectAll_, 0), std::move(*value));
        }
    }
    if (rc != SQLITE_DONE) {
        report("cannot list settings");
    }
    return settings;
}

std::string_view settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::String:
            return "string";
    }
    return "unknown";
}

std::string formatSettingValue(const SettingValue& value) {
    switch (value.type) {
        case SettingType::Int:
            return std::to_string(value.intValue);
        case SettingType::Float: {
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.floatValue);
            return std::string(buffer, result.ptr);
        }
        case SettingType::String:
            return value.stringValue;
    }
    return {};
}

}  // namespace bookar
