/*
 * Carries out one settings action from the command line and turns its outcome into an exit code.
 * The words are checked first, then the value is parsed, and only then is the store opened, so
 * usage errors end before any file is touched. Once it is open, trouble reaches the user by three
 * ways that all end in the failure code: lines the store reports through its callback, a false
 * result from a change, and an exception.
 */
#include "host/settings_command.h"

#include "platform/services/device_record.h"
#include "platform/services/settings.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

namespace bookar {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "usage: settings --data DIR list | get KEY | set KEY int|float|string VALUE | delete KEY";

// Returns the exit code so that a caller can report and leave in one statement; the value parser
// uses it for the message alone.
int badUsage(std::ostream& err, const std::string& why) {
    err << "settings: " << why << "; " << kUsage << '\n';
    return kBadUsage;
}

// from_chars takes no sign '+', no spaces and no locale, which is the strictness wanted here;
// it only remains to insist that the whole word was used.
template <typename Number>
std::optional<Number> parseWhole(const std::string& text) {
    Number number{};
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that does not fit: "12x" leaves the pointer at the x
    // and is refused, and an empty word gives an error code.
    const auto result = std::from_chars(text.data(), end, number);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return number;
}

// Parses VALUE as TYPE, or says on err why it cannot.
std::optional<SettingValue> parseValue(const std::string& type, const std::string& text,
                                       std::ostream& err) {
    SettingValue value{};
    if (type == "int") {
        // 2147483647 is accepted, while 2147483648 is out of range for int32_t and comes back
        // empty.
        const auto number = parseWhole<int32_t>(text);
        if (!number) {
            badUsage(err, "'" + text + "' is not a whole decimal number in the 32-bit range");
            return std::nullopt;
        }
        value.type = SettingType::Int;
        value.intValue = *number;
    } else if (type == "float") {
        const auto number = parseWhole<float>(text);
        // from_chars also reads "inf" and "nan" as floats, so a successful parse is not enough
        // here.
        if (!number || !std::isfinite(*number)) {
            badUsage(err, "'" + text + "' is not a finite number in the float range");
            return std::nullopt;
        }
        value.type = SettingType::Float;
        value.floatValue = *number;
    } else if (type == "string") {
        // Text is taken as given, so an empty word is a valid value.
        value.type = SettingType::String;
        value.stringValue = text;
    } else {
        badUsage(err, "unknown type '" + type + "', expected int, float or string");
        return std::nullopt;
    }
    return value;
}

}  // namespace

int runSettingsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& words,
                       std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        return badUsage(err, "missing action");
    }
    const std::string& action = words[0];
    // The counts include the action itself: "set KEY TYPE VALUE" is 4. Zero marks an unknown
    // action, and passing this check is what makes the indexing of `words` below valid.
    const size_t expectedWords = action == "list"                        ? 1
                                 : action == "get" || action == "delete" ? 2
                                 : action == "set"                       ? 4
                                                                         : 0;
    if (expectedWords == 0) {
        return badUsage(err, "unknown action '" + action + "'");
    }
    if (words.size() != expectedWords) {
        return badUsage(err, "wrong number of words for '" + action + "'");
    }

    // The value is checked before the store is opened, so bad usage never creates a file.
    std::optional<SettingValue> value;
    // `value` is filled for "set" alone, and the set branch below dereferences it without another
    // check.
    if (action == "set") {
        value = parseValue(words[2], words[3], err);
        if (!value) {
            return kBadUsage;
        }
    }

    try {
        // Declared before the store, whose callback writes to it by reference, so that it outlives
        // the store.
        bool failed = false;
        Settings settings(dataDir, [&](const std::string& line) {
            failed = true;
            err << "settings: " << line << '\n';
        });

        if (action == "list") {
            // Quoted, so that a key with blanks or line breaks stays one word of one line.
            for (const auto& [key, setting] : settings.list()) {
                out << DeviceRecord::quote(key) << ' ' << settingTypeName(setting.type) << ' '
                    << formatSettingValue(setting) << '\n';
            }
        } else if (action == "get") {
            const auto setting = settings.get(words[1]);
            if (setting) {
                out << settingTypeName(setting->type) << ' ' << formatSettingValue(*setting)
                    << '\n';
            } else if (!failed) {
                // Said only when the store reported nothing: after a store failure the key may
                // merely look absent, and the final return already gives the failure code.
                err << "settings: no setting named '" << words[1] << "'\n";
                return kFailed;
            }
        } else if (action == "set") {
            if (!settings.set(words[1], *value)) {
                return kFailed;
            }
        } else if (!settings.deleteKey(words[1])) {
            // Only "delete" is left at this point, as unknown actions were turned away by the word
            // count.
            return kFailed;
        }
        // Failures were already reported, one line each, by the store.
        return failed ? kFailed : kDone;
    } catch (const std::exception& error) {
        err << "settings: " << error.what() << '\n';
        return kFailed;
    }
}

}  // namespace bookar
