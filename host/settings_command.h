#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace bookar {

// Runs `bookar settings --data DIR WORDS...` where words is one of
//   list | get KEY | set KEY int|float|string VALUE | delete KEY
// and returns the exit code: 0 done, 1 failed (absent key on get, store not usable),
// 2 bad usage. Results go to out, one-line messages to err.
int runSettingsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& words,
                       std::ostream& out, std::ostream& err);

}  // namespace bookar
