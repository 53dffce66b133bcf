/*
 * Turns requests for alerts and progress displays into text lines for an optional sink and a
 * stored list, keeping progressShown in step.
 */
#include "platform/device.h"

namespace bookar {

void Device::alert(std::string_view title, std::string_view message, std::string_view button) {
    record("alert " + quote(title) + " " + quote(message) + " " + quote(button));
}

void Device::showProgress(std::string_view title, std::string_view message) {
    progressShown = true;
    record("progress " + quote(title) + " " + quote(message));
}

void Device::hideProgress() {
    progressShown = false;
    record("progress hidden");
}

void Device::record(std::string line) {
    // The sink gets the line first, because the push_back below moves its contents away.
    if (sink) sink(line);
    lines.push_back(std::move(line));
}

// Escaping line breaks keeps a record on one line; a"b becomes "a\"b".
std::string Device::quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            default: quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace bookar
