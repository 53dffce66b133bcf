// Where the data folder is when none is given, from the environment.
#include "host/run_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "support/run_bookar.h"

namespace bookar {
namespace {

using test_support::Finished;
using test_support::TempFolder;

namespace fs = std::filesystem;

// Sets (or, with no value, removes) a variable for the life of the object.
class ScopedVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the string
    // literals used here do.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied at once, because setenv and unsetenv may invalidate what getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        // An empty string and no value are different here: the first leaves the variable set but
        // empty, the second removes it.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is removed again, not left empty.
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the old value a second time, perhaps over a newer one.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataFolder, TakesAnAbsoluteXdgDataHomeElseHomeElseSaysWhichFolder) {
    // Made absolute against the current folder without creating anything, as the fallback is
    // expected to be.
    const fs::path here = fs::absolute("bookar-data");
    const struct {
        const char* title;
        std::optional<std::string> xdg, home;
        fs::path folder;
        std::string notice;
    } cases[] = {
        {"absolute XDG_DATA_HOME", "/xdg/data", "/home/reader", "/xdg/data/bookar", ""},
        {"relative XDG_DATA_HOME is ignored", "rel", "/home/reader", "/home/reader/.local/share/bookar", ""},
        {"empty XDG_DATA_HOME is ignored", "", "/home/reader", "/home/reader/.local/share/bookar", ""},
        {"no XDG_DATA_HOME", std::nullopt, "/home/reader", "/home/reader/.local/share/bookar", ""},
        {"no HOME", "rel", std::nullopt, here,
         "bookar: HOME is not set, so the data folder is " + here.string() + " (--data DIR chooses one)\n"},
        {"empty HOME", std::nullopt, "", here,
         "bookar: HOME is not set, so the data folder is " + here.string() + " (--data DIR chooses one)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Both objects end with each pass, so every row starts from the real environment.
        ScopedVariable xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        std::ostringstream err;
        EXPECT_EQ(defaultDataFolder(err), c.folder);
        EXPECT_EQ(err.str(), c.notice);
    }
}

// Runs in `folder` as its working folder for the life of the object.
class ScopedWorkingFolder {
public:
    // The old folder is saved before the body changes it. The working folder belongs to the whole
    // process, so everything run meanwhile is affected.
    explicit ScopedWorkingFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
    ~ScopedWorkingFolder() { fs::current_path(old_); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    fs::path old_;
};

// `bookar run` without --data, as a process, in a working folder of its own.
TEST(DefaultDataFolder, ARunWithoutDataUsesItAndSaysSoOnlyWithoutHome) {
    // Declared before the guards and so destroyed after them: the process leaves `working` while
    // that folder object still exists.
    TempFolder home, working, scratch;
    ScopedWorkingFolder in(working.path);
    // Stays relative for both runs; the check for `working/rel` below shows that it was not
    // resolved against the working folder.
    ScopedVariable xdg("XDG_DATA_HOME", "rel");
    {
        // The inner block ends this guard before HOME is removed below, so the two never overlap
        // and each restores the real value.
        ScopedVariable withHome("HOME", home.path.string());
        Finished result = test_support::runBookar({"run", "--frames", "1", "--frame-time", "0.02"}, scratch);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(fs::exists(home.path / ".local/share/bookar/settings.sqlite3"));
        EXPECT_FALSE(fs::exists(working.path / "rel"));
    }
    ScopedVariable noHome("HOME", std::nullopt);
    Finished result = test_support::runBookar({"run", "--frames", "1", "--frame-time", "0.02"}, scratch);
    EXPECT_EQ(result.exitCode, 0);
    // The fallback is named by its full path, although it comes from the working folder.
    EXPECT_EQ(result.err, "bookar: HOME is not set, so the data folder is " + (working.path / "bookar-data").string() +
                              " (--data DIR chooses one)\n");
    EXPECT_TRUE(fs::exists(working.path / "bookar-data/settings.sqlite3"));
}

}  // namespace
}  // namespace bookar
