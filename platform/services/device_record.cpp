/*
 * Hands each line to the sink, if set, then stores it; quote escapes texts for such lines.
 */
#include "platform/services/device_record.h"

namespace bookar {

void DeviceRecord::record(std::string line) {
    // Runs before the move below, which gives the text away.
    if (sink) sink(line);
    lines.push_back(std::move(line));
}

std::string DeviceRecord::quote(std::string_view text) {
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
