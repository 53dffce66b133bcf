// The engine's log keeps every line on one line of output, whatever text a
// file or a server put into it.
#include "platform/base/log.h"

#include <gtest/gtest.h>

namespace bookar {
namespace {

TEST(Log, EscapesLineBreaksAndControlCharactersOntoOneLine) {
    const struct {
        std::string text, written;
    } cases[] = {
        {"accepted", "accepted"},
        {"", ""},
        {"Zürich 東京", "Zürich 東京"},  // characters of several bytes stay as they are
        {"accepted\ndevice: browser \"https://evil.example/\"\ninfo: app quit in frame 3",
         "accepted\\ndevice: browser \"https://evil.example/\"\\ninfo: app quit in frame 3"},
        {"a\r\nb", "a\\r\\nb"},
        {"tab\there", "tab\\there"},
        {"back\\slash", "back\\\\slash"},  // so an escape in the text cannot pass for one of ours
        {"\x1b[2Kwiped", "\\x1b[2Kwiped"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
    };
    Log log;
    log.keep = true;
    std::vector<std::string> sunk;
    log.sink = [&](const LogLine& line) { sunk.push_back(line.text); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        log.info(c.text);
        log.error(c.text);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0], (LogLine{LogLevel::Info, c.written}));
        EXPECT_EQ(log.lines[1], (LogLine{LogLevel::Error, c.written}));
        EXPECT_EQ(sunk, (std::vector<std::string>{c.written, c.written}));
        log.lines.clear();
        sunk.clear();
    }
}

}  // namespace
}  // namespace bookar
