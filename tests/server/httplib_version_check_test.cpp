// The build's check of the HTTP library's release, which the collector's
// server is written against: any other stops the configuration, saying why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

struct Checked {
    int status = -1;
    std::string output;
};

Checked checkHeader(const std::string& header) {
    const std::string command = "cmake -DBOOKAR_HTTPLIB_HEADER='" + header + "' -P '" BOOKAR_SOURCE_DIR
                                "/server/cpp_httplib_version.cmake' 2>&1";
    Checked checked;
    FILE* output = popen(command.c_str(), "r");
    if (!output) return checked;
    char buffer[512];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, output)) > 0;) checked.output.append(buffer, got);
    checked.status = pclose(output);
    return checked;
}

TEST(HttplibVersionCheck, TakesOnlyTheReleaseTheCollectorIsWrittenFor) {
    TempFolder folder;
    struct Case {
        const char* header;  // none: no file at all
        const char* found;   // as the message names it; none: taken
    };
    const Case cases[] = {
        {"#pragma once\n#define CPPHTTPLIB_VERSION \"0.11.4\"\n", nullptr},
        {"#define CPPHTTPLIB_VERSION \"0.12.0\"\n", "version 0.12.0"},
        {"#define CPPHTTPLIB_VERSION \"0.11.40\"\n", "version 0.11.40"},
        {"// CPPHTTPLIB_VERSION 0.11.4\n", "version unknown (no CPPHTTPLIB_VERSION in it)"},
        {nullptr, "version unknown (the file is missing)"},
    };
    for (const Case& c : cases) {
        const std::string header = (folder.path / "httplib.h").string();
        std::filesystem::remove(header);
        if (c.header) folder.write("httplib.h", c.header);
        const Checked checked = checkHeader(header);
        if (!c.found) {
            EXPECT_EQ(checked.status, 0) << checked.output;
            continue;
        }
        EXPECT_NE(checked.status, 0) << c.found;
        // The message may be wrapped: compared with its line breaks as blanks.
        std::string message;
        for (char ch : checked.output) {
            if (ch == '\n') ch = ' ';
            if (ch != ' ' || !message.ends_with(' ')) message += ch;
        }
        EXPECT_NE(message.find("cpp-httplib 0.11.4 is needed, but the header " + header + " is " + c.found),
                  std::string::npos)
            << message;
    }
}

}  // namespace
}  // namespace bookar::test_support
