#pragma once
// What the native plug-ins showed or did, one line per call ("alert ...",
// "gallery ..."). The host prints each as "device: LINE" and appends it to
// the data folder's device record.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

class DeviceRecord {
public:
    void record(std::string line);
    // Every line so far, in order.
    std::vector<std::string> lines;
    // Called for each line as it is recorded.
    std::function<void(const std::string&)> sink;

    // A text in double quotes, with '"' and '\' escaped by a backslash and
    // line breaks as \n, so that a record line is unambiguous.
    static std::string quote(std::string_view text);
};

}  // namespace bookar
