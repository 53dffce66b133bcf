#pragma once
// The lines a `bookar run` prints as it runs, without the summary lines
// ("summary: ...") that end its output.
#include <sstream>
#include <string>

namespace bookar::test_support {

inline std::string runLines(const std::string& out) {
    std::string kept;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("summary: ")) kept += line + '\n';
    return kept;
}

}  // namespace bookar::test_support
