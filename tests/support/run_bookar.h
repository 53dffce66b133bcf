#pragma once
// The built program started as a process, as users meet it, with its output
// streams and exit code captured.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/spawn_program.h"
#include "support/temp_folder.h"

namespace bookar::test_support {

inline Finished runBookar(const std::vector<std::string>& arguments, const TempFolder& scratch) {
    const std::string outFile = (scratch.path / "stdout").string(), errFile = (scratch.path / "stderr").string();
    try {
        return waitForProgram(spawnProgram(BOOKAR_BINARY, arguments, outFile, errFile), scratch, "stdout", "stderr");
    } catch (const std::runtime_error& e) {
        ADD_FAILURE() << e.what();
        return {};
    }
}

}  // namespace bookar::test_support
