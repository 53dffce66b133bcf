/*
 * Drives runSettingsCommand in-process, with string streams for its two outputs, and compares exit
 * code, output and error text. The cases are data: scripts() holds named lists of steps, and one
 * test replays each list in order against a single data folder, so that a later step reads what an
 * earlier one stored. Each script gets a temporary folder of its own, which keeps scripts
 * independent of each other's order. A second test places the data folder where no store can be
 * opened. Both hold every result to the error rule in expectErrFits.
 */
#include "host/settings_command.h"

#include "platform/services/settings.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace bookar {
namespace {

using test_support::TempFolder;

namespace fs = std::filesystem;

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

// The streams are new for each call, so a Result holds the text of this one command and nothing
// from the steps before it.
Result run(const fs::path& dataDir, const std::vector<std::string>& words) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = runSettingsCommand(dataDir, words, out, err);
    return {exitCode, out.str(), err.str()};
}

// Success is silent on err; any failure says why in exactly one line.
void expectErrFits(const Result& result) {
    if (result.exitCode == 0) {
        EXPECT_EQ(result.err, "");
    } else {
        // An empty err must stop here: size() - 1 would wrap around to npos, which is also what
        // find returns when there is no newline, so the check below would pass.
        ASSERT_FALSE(result.err.empty());
        // The first newline must be the last character: "abc\n" gives 3 on both sides, while a
        // second line or a missing newline makes them differ.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// One command and what it must give. A step that leaves out its output expects none at all, as out
// is compared whole; an empty errMentions fits any err, since find("") returns 0.
struct Step {
    std::vector<std::string> words;
    int exitCode;
    std::string out = "";
    std::string errMentions = "";
};

// The steps share one data folder and depend on their order.
struct Script {
    const char* name;
    std::vector<Step> steps;
};

// Exit code 2 stands for refused words or values and 1 for getting an absent key, while deleting
// an absent key is a success. Scripts with refused steps end in a list that must be empty, which
// shows that nothing was stored on the way. The int cases sit on both sides of the 32-bit limits,
// such as 2147483647 taken and 2147483648 refused; 1e39 is above the largest float, about 3.4e38.
const std::vector<Script>& scripts() {
    static const std::vector<Script> all = {
        {"int values",
         {{{"set", "Volume", "int", "5"}, 0},
          {{"get", "Volume"}, 0, "int 5\n"},
          {{"set", "max", "int", "2147483647"}, 0},
          {{"get", "max"}, 0, "int 2147483647\n"},
          {{"set", "min", "int", "-2147483648"}, 0},
          {{"get", "min"}, 0, "int -2147483648\n"}}},
        {"float values print their shortest text",
         {{{"set", "scale", "float", "4.5"}, 0},
          {{"get", "scale"}, 0, "float 4.5\n"},
          {{"set", "tenth", "float", "0.1"}, 0},
          {{"get", "tenth"}, 0, "float 0.1\n"},
          {{"set", "zero", "float", "-0"}, 0},
          {{"get", "zero"}, 0, "float -0\n"},
          {{"set", "big", "float", "1e3"}, 0},
          {{"get", "big"}, 0, "float 1000\n"}}},
        {"string values print as they are",
         {{{"set", "CountryCode", "string", "FR"}, 0},
          {{"get", "CountryCode"}, 0, "string FR\n"},
          {{"set", "title", "string", "two words"}, 0},
          {{"get", "title"}, 0, "string two words\n"},
          {{"set", "blank", "string", ""}, 0},
          {{"get", "blank"}, 0, "string \n"},
          {{"set", "number", "string", "12x"}, 0},
          {{"get", "number"}, 0, "string 12x\n"}}},
        {"list is sorted by key and empty at first",
         {{{"list"}, 0, ""},
          {{"set", "b", "string", "B"}, 0},
          {{"set", "CountryCode", "string", "FR"}, 0},
          {{"set", "a", "float", "0.25"}, 0},
          {{"list"}, 0, "\"CountryCode\" string FR\n\"a\" float 0.25\n\"b\" string B\n"}}},
        {"a key set again with another type",
         {{{"set", "k", "int", "1"}, 0},
          {{"set", "k", "string", "one"}, 0},
          {{"get", "k"}, 0, "string one\n"},
          {{"list"}, 0, "\"k\" string one\n"}}},
        {"delete and absent keys",
         {{{"get", "Missing"}, 1, "", "Missing"},
          {{"set", "k", "int", "1"}, 0},
          {{"set", "kept", "int", "2"}, 0},
          {{"delete", "k"}, 0},
          {{"get", "k"}, 1, "", "'k'"},
          {{"delete", "k"}, 0},
          {{"delete", "never-set"}, 0},
          {{"list"}, 0, "\"kept\" int 2\n"}}},
        {"list quotes keys as device texts are quoted, so each is one word of one line",
         {{{"set", "two words", "int", "1"}, 0},
          {{"set", "line\nbreak", "int", "2"}, 0},
          {{"set", "say \"hi\" \\o/", "int", "3"}, 0},
          {{"set", "", "int", "4"}, 0},
          {{"list"}, 0, "\"\" int 4\n\"line\\nbreak\" int 2\n\"say \\\"hi\\\" \\\\o/\" int 3\n\"two words\" int 1\n"},
          {{"get", "line\nbreak"}, 0, "int 2\n"}}},
        {"bad values are refused and store nothing",
         {{{"set", "n", "int", "12x"}, 2, "", "12x"},
          {{"set", "n", "int", "2147483648"}, 2},
          {{"set", "n", "int", "-2147483649"}, 2},
          {{"set", "n", "int", "1.5"}, 2},
          {{"set", "n", "int", " 5"}, 2},
          {{"set", "n", "int", ""}, 2},
          {{"set", "n", "float", "nan"}, 2, "", "nan"},
          {{"set", "n", "float", "inf"}, 2},
          {{"set", "n", "float", "-inf"}, 2},
          {{"set", "n", "float", "1e39"}, 2},
          {{"set", "n", "float", "1,5"}, 2},
          {{"set", "n", "float", "4.5f"}, 2},
          {{"set", "n", "float", ""}, 2},
          {{"set", "n", "bool", "1"}, 2, "", "bool"},
          {{"list"}, 0, ""}}},
        {"wrong words are bad usage",
         {{{}, 2},
          {{"set", "k", "int"}, 2},
          {{"set", "k", "int", "1", "2"}, 2},
          {{"get"}, 2},
          {{"get", "a", "b"}, 2},
          {{"delete"}, 2},
          {{"list", "everything"}, 2},
          {{"remove", "k"}, 2, "", "remove"},
          {{"GET", "k"}, 2},
          {{"list"}, 0, ""}}},
    };
    return all;
}

TEST(SettingsCommand, Scripts) {
    for (const Script& script : scripts()) {
        SCOPED_TRACE(script.name);
        TempFolder folder;
        // The test does not create this subfolder itself; it only hands the path to the command.
        const fs::path dataDir = folder.path / "data";
        for (const Step& step : script.steps) {
            std::string command;
            for (const auto& word : step.words) {
                // Brackets keep empty words and words with spaces apart in a failure trace:
                // setting the empty key to 4 reads "settings [set] [] [int] [4]".
                command += " [" + word + "]";
            }
            SCOPED_TRACE("settings" + command);
            const Result result = run(dataDir, step.words);
            EXPECT_EQ(result.exitCode, step.exitCode);
            EXPECT_EQ(result.out, step.out);
            expectErrFits(result);
            EXPECT_NE(result.err.find(step.errMentions), std::string::npos) << result.err;
        }
    }
}

// A folder cannot exist below a regular file, so each action that needs the store has to fail with
// code 1, not with the usage code 2.
TEST(SettingsCommand, StoreThatCannotBeOpenedFailsSayingWhere) {
    TempFolder folder;
    const fs::path plainFile = folder.path / "plain-file";
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the first command runs.
    std::ofstream(plainFile) << "not a folder";
    const fs::path dataDir = plainFile / "data";

    // The first element spells out its type because the loop's list type is deduced from it; the
    // bare braces after it convert to that type.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"list"},
                                                  {"get", "k"},
                                                  {"set", "k", "int", "1"},
                                                  {"delete", "k"}}) {
        SCOPED_TRACE(words[0]);
        const Result result = run(dataDir, words);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        expectErrFits(result);
        EXPECT_NE(result.err.find(Settings::fileIn(dataDir).string()), std::string::npos)
            << result.err;
    }
    // Usage is judged before the store is touched.
    EXPECT_EQ(run(dataDir, {"set", "k", "int", "x"}).exitCode, 2);
}

}  // namespace
}  // namespace bookar
