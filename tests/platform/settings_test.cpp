/*
 * Drives the settings store through its public calls and checks that int, float and string values
 * come back exactly. Small builders make the expected values, and sameSetting compares them with
 * what a store returns. The fixture gives a test its own TempFolder, and the tests open one or
 * more Settings on it: a second instance after the first is destroyed proves that values reached
 * the disk, while two live at once prove that they share data. One test forks a writer and kills
 * it midway, so it depends on the pipe ends being closed in the right process. The last test
 * checks only the text forms and opens no store.
 */
#include "platform/services/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>

#include "support/temp_folder.h"

namespace bookar {
namespace {

using test_support::TempFolder;

namespace fs = std::filesystem;

// Only the member chosen by the type tag counts: sameSetting never looks at the other two, so they
// are left as the empty braces set them.
SettingValue intSetting(int32_t number) {
    SettingValue value{};
    value.type = SettingType::Int;
    value.intValue = number;
    return value;
}

SettingValue floatSetting(float number) {
    SettingValue value{};
    value.type = SettingType::Float;
    value.floatValue = number;
    return value;
}

// Takes a std::string so that the length travels with the text. A caller with an inner NUL has to
// build the string with an explicit length, since a bare literal would be cut at the NUL.
SettingValue stringSetting(std::string text) {
    SettingValue value{};
    value.type = SettingType::String;
    value.stringValue = std::move(text);
    return value;
}

// Builds the text for failure messages. The bits are added as a decimal number because different
// floats can print alike: the NaN 0x7fc01234 shows as bits 2143294004, which tells it apart from
// another NaN.
std::string describe(const SettingValue& value) {
    std::string text = std::string(settingTypeName(value.type)) + " " + formatSettingValue(value);
    if (value.type == SettingType::Float) {
        text += " (bits " + std::to_string(std::bit_cast<uint32_t>(value.floatValue)) + ")";
    }
    return text;
}

// Floats are compared by their bits: == would take -0.0 for 0.0 and never match a NaN.
testing::AssertionResult sameSetting(const std::optional<SettingValue>& actual,
                                     const SettingValue& expected) {
    // Has to come first, since the code below dereferences the optional.
    if (!actual) {
        return testing::AssertionFailure() << "absent, expected " << describe(expected);
    }
    // The type is part of the value: int 1 and float 1.0 both print as "1" but must not match.
    bool same = actual->type == expected.type;
    if (same && expected.type == SettingType::Int) {
        same = actual->intValue == expected.intValue;
    } else if (same && expected.type == SettingType::Float) {
        same = std::bit_cast<uint32_t>(actual->floatValue) ==
               std::bit_cast<uint32_t>(expected.floatValue);
    } else if (same) {
        // std::string equality counts the full length, so text after an inner NUL is compared too.
        same = actual->stringValue == expected.stringValue;
    }
    if (!same) {
        return testing::AssertionFailure()
               << "got " << describe(*actual) << ", expected " << describe(expected);
    }
    return testing::AssertionSuccess();
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder_
// member. Instances opened on dataDir() within one test meet in the same folder.
class SettingsTest : public testing::Test {
protected:
    const fs::path& dataDir() const { return folder_.path; }

private:
    // Outlives the Settings objects in the test bodies: those are locals, destroyed before the
    // fixture is.
    TempFolder folder_;
};

struct Stored {
    std::string key;
    SettingValue value;
};

// The keys must stay distinct. The test writes the whole list before it reads anything, so a
// repeated key would replace the earlier value and make that entry fail.
const std::vector<Stored>& roundTrips() {
    static const std::vector<Stored> cases = {
        {"int.zero", intSetting(0)},
        {"int.negative", intSetting(-42)},
        {"int.min", intSetting(std::numeric_limits<int32_t>::min())},
        {"int.max", intSetting(std::numeric_limits<int32_t>::max())},
        {"float.one", floatSetting(1.0f)},
        {"float.negativeZero", floatSetting(-0.0f)},
        {"float.tenth", floatSetting(0.1f)},  // not exact in binary: must not drift through text
        {"float.max", floatSetting(std::numeric_limits<float>::max())},
        {"float.subnormal", floatSetting(std::numeric_limits<float>::denorm_min())},
        {"float.minusInfinity", floatSetting(-std::numeric_limits<float>::infinity())},
        {"float.nanPayload", floatSetting(std::bit_cast<float>(0x7fc01234u))},
        {"string.empty", stringSetting("")},
        {"string.utf8", stringSetting("Zoë – 日本語 ✓")},
        {"string.innerNul", stringSetting(std::string("a\0b", 3))},
        {"string.sqlLike", stringSetting("it's \"quoted\"; --")},
        {"key'); DROP TABLE settings; --", intSetting(7)},
        {"", stringSetting("empty key")},
        {"ключ", floatSetting(2.5f)},
    };
    return cases;
}

TEST_F(SettingsTest, ValuesRoundTripExactlyInTheSameAndInAReopenedStore) {
    // None of these three levels exists yet, so opening the store has to create the whole path.
    const fs::path nested = dataDir() / "not" / "yet" / "there";
    {
        // The inner scope destroys this store before the next one opens, so the later reads depend
        // on what was left on disk.
        Settings settings(nested);
        for (const auto& [key, value] : roundTrips()) {
            ASSERT_TRUE(settings.set(key, value)) << key;
        }
        for (const auto& [key, value] : roundTrips()) {
            EXPECT_TRUE(sameSetting(settings.get(key), value)) << key;
        }
        // A default string_view has no data pointer at all; it is still an empty string.
        ASSERT_TRUE(settings.setString("string.nullView", std::string_view{}));
        EXPECT_TRUE(sameSetting(settings.get("string.nullView"), stringSetting("")));
    }
    ASSERT_TRUE(fs::is_regular_file(Settings::fileIn(nested)));

    Settings reopened(nested);
    for (const auto& [key, value] : roundTrips()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.hasKey(key));
        EXPECT_TRUE(sameSetting(reopened.get(key), value));
        // The typed getters get fallbacks that occur nowhere in the list (99, 99.0f, "fallback"),
        // so a getter that wrongly falls back cannot pass by chance.
        switch (value.type) {
            case SettingType::Int:
                EXPECT_EQ(reopened.getInt(key, 99), value.intValue);
                break;
            case SettingType::Float:
                // Compared as bits because the list holds a NaN, which EXPECT_EQ on floats would
                // reject even when it is right.
                EXPECT_EQ(std::bit_cast<uint32_t>(reopened.getFloat(key, 99.0f)),
                          std::bit_cast<uint32_t>(value.floatValue));
                break;
            case SettingType::String:
                EXPECT_EQ(reopened.getString(key, "fallback"), value.stringValue);
                break;
        }
    }
}

TEST_F(SettingsTest, ReadsOfAnotherTypeOrAnAbsentKeyGiveTheFallback) {
    Settings settings(dataDir());
    ASSERT_TRUE(settings.setInt("one.int", 1));
    ASSERT_TRUE(settings.setFloat("one.float", 1.0f));
    ASSERT_TRUE(settings.setString("one.string", "1"));

    // The same "1" in three types stays three different settings.
    EXPECT_TRUE(sameSetting(settings.get("one.int"), intSetting(1)));
    EXPECT_TRUE(sameSetting(settings.get("one.float"), floatSetting(1.0f)));
    EXPECT_TRUE(sameSetting(settings.get("one.string"), stringSetting("1")));

    // Each loop reads the two keys of other types and one absent key, with and without a fallback.
    // A getter that converted would be caught: one.float read as an int would give 1, not 0 or -3.
    for (const char* key : {"one.float", "one.string", "absent"}) {
        EXPECT_EQ(settings.getInt(key), 0) << key;
        EXPECT_EQ(settings.getInt(key, -3), -3) << key;
    }
    for (const char* key : {"one.int", "one.string", "absent"}) {
        EXPECT_EQ(settings.getFloat(key), 0.0f) << key;
        EXPECT_EQ(settings.getFloat(key, 7.5f), 7.5f) << key;
    }
    for (const char* key : {"one.int", "one.float", "absent"}) {
        EXPECT_EQ(settings.getString(key), "") << key;
        EXPECT_EQ(settings.getString(key, "fallback"), "fallback") << key;
    }
    EXPECT_FALSE(settings.get("absent").has_value());
    EXPECT_FALSE(settings.hasKey("absent"));
}

TEST_F(SettingsTest, DeleteRemovesOnlyThatKeyAndAbsentKeysAreFine) {
    {
        Settings settings(dataDir());
        EXPECT_FALSE(settings.hasKey("CountryCode"));
        ASSERT_TRUE(settings.setString("CountryCode", "FR"));
        ASSERT_TRUE(settings.setInt("Volume", 3));
        EXPECT_TRUE(settings.hasKey("CountryCode"));

        EXPECT_TRUE(settings.deleteKey("CountryCode"));
        EXPECT_FALSE(settings.hasKey("CountryCode"));
        EXPECT_EQ(settings.getString("CountryCode", "none"), "none");
        // Deleting the same key again still returns true: the result says that the key is gone,
        // not that something was removed.
        EXPECT_TRUE(settings.deleteKey("CountryCode"));
        EXPECT_TRUE(settings.deleteKey("never.set"));
        EXPECT_EQ(settings.getInt("Volume"), 3);
    }
    // A fresh instance shows that the deletion itself was stored, and that Volume survived it.
    Settings reopened(dataDir());
    EXPECT_FALSE(reopened.hasKey("CountryCode"));
    EXPECT_EQ(reopened.getInt("Volume"), 3);
}

TEST_F(SettingsTest, RewritingAKeyWithAnotherTypeReplacesTheValue) {
    Settings settings(dataDir());
    ASSERT_TRUE(settings.setInt("key", 5));
    ASSERT_TRUE(settings.setString("key", "five"));
    EXPECT_TRUE(sameSetting(settings.get("key"), stringSetting("five")));
    // The earlier int 5 must not linger under the key beside the new string.
    EXPECT_EQ(settings.getInt("key", -1), -1);

    ASSERT_TRUE(settings.setFloat("key", 5.5f));
    EXPECT_TRUE(sameSetting(settings.get("key"), floatSetting(5.5f)));
    EXPECT_EQ(settings.getString("key"), "");
    // Three writes with three types leave one entry, so a key holds one value, not one per type.
    EXPECT_EQ(settings.list().size(), 1u);
}

TEST_F(SettingsTest, ListIsSortedByKeyBytes) {
    Settings settings(dataDir());
    EXPECT_TRUE(settings.list().empty());

    // Inserted out of order; upper case sorts before lower case and UTF-8 after ASCII.
    ASSERT_TRUE(settings.setString("b", "B"));
    ASSERT_TRUE(settings.setString("ä", "umlaut"));
    ASSERT_TRUE(settings.setInt("a.b", 2));
    ASSERT_TRUE(settings.setFloat("B", 0.5f));
    ASSERT_TRUE(settings.setInt("a", 1));

    // Ordered by unsigned bytes: "B" is 0x42, "a" 0x61 and "b" 0x62, while "ä" starts with 0xC3.
    // "a" comes before "a.b" because a prefix sorts first.
    const std::vector<Stored> expected = {
        {"B", floatSetting(0.5f)}, {"a", intSetting(1)},           {"a.b", intSetting(2)},
        {"b", stringSetting("B")}, {"ä", stringSetting("umlaut")},
    };
    const auto listed = settings.list();
    // Fatal on a mismatch, because the loop indexes listed by the size of expected.
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listed[i].first, expected[i].key) << i;
        EXPECT_TRUE(sameSetting(listed[i].second, expected[i].value)) << i;
    }
}

// Both stores stay open throughout, so a read must reflect writes made by the other instance after
// this one was opened. Type changes and deletions have to cross over as well.
TEST_F(SettingsTest, TwoInstancesOnOneFolderSeeEachOthersWrites) {
    Settings first(dataDir());
    Settings second(dataDir());

    ASSERT_TRUE(first.setInt("shared", 1));
    EXPECT_EQ(second.getInt("shared"), 1);
    ASSERT_TRUE(second.setString("shared", "two"));
    EXPECT_EQ(first.getString("shared"), "two");
    ASSERT_TRUE(second.setFloat("other", 3.0f));
    ASSERT_TRUE(first.deleteKey("shared"));
    EXPECT_FALSE(second.hasKey("shared"));
    ASSERT_EQ(first.list().size(), 1u);
    EXPECT_EQ(first.list()[0].first, "other");
}

std::string killTestKey(int32_t index) {
    return "k" + std::to_string(index);
}
// Derives the value from the index, so the parent can work out what the child wrote without being
// told: index 99 must hold 694. The largest index used stays far inside int32_t.
int32_t killTestValue(int32_t index) {
    return index * 7 + 1;
}

// The child writes settings and reports each finished index through a pipe; the parent kills it
// after at least 100 reports, then opens the same folder and looks for everything reported.
TEST_F(SettingsTest, KillingAWritingProcessLosesNoCompletedWrite) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The writer: reports each index once its write has returned. No test macros here,
        // and _exit so nothing of the parent's test run happens twice.
        close(reports[0]);
        try {
            // Opened after the fork and only in the child. The parent opens its own store once the
            // child has been reaped, so no open store is carried across the fork.
            Settings settings(dataDir());
            for (int32_t i = 0; i < 1'000'000; ++i) {
                // The order matters: || reaches the pipe write only after setInt has returned
                // true, so a report in the pipe stands for a completed setting.
                if (!settings.setInt(killTestKey(i), killTestValue(i)) ||
                    write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                    _exit(1);
                }
            }
        } catch (...) {
            // An exception must not leave this branch, or the child would carry on inside its copy
            // of the test run.
            _exit(1);
        }
        _exit(0);
    }
    // Without this the parent would itself hold a write end, and the draining loop after the kill
    // would wait forever instead of seeing the end of the pipe.
    close(reports[1]);

    // Starts at -1 so that the first report has to be index 0.
    int32_t lastReported = -1;
    // Reads one whole index, gathering partial reads, and records it in lastReported. Returns
    // false at the end of the pipe or on an error, leaving lastReported as it was.
    const auto readReport = [&] {
        int32_t index = 0;
        size_t got = 0;
        while (got < sizeof index) {
            const ssize_t n =
                read(reports[0], reinterpret_cast<char*>(&index) + got, sizeof index - got);
            if (n <= 0) {
                return false;
            }
            got += static_cast<size_t>(n);
        }
        EXPECT_EQ(index, lastReported + 1);
        lastReported = index;
        return true;
    };
    // The bound is tested before the read, so the loop takes reports 0 to 99 and stops without
    // waiting for another.
    while (lastReported < 99 && readReport()) {
    }
    kill(child, SIGKILL);
    // Writes that completed just before the kill may still be in the pipe: they count too.
    while (readReport()) {
    }
    close(reports[0]);
    int status = 0;
    // Waits until the child is gone before the folder is opened again, and supplies the status
    // that shows how it ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own";
    // Guards the loop below against passing on too few writes if the reports ended early.
    ASSERT_GE(lastReported, 99);

    Settings settings(dataDir());
    for (int32_t i = 0; i <= lastReported; ++i) {
        EXPECT_TRUE(sameSetting(settings.get(killTestKey(i)), intSetting(killTestValue(i)))) << i;
    }
    // The write under way when the kill came is either wholly there or not at all.
    const std::string interrupted = killTestKey(lastReported + 1);
    // At most this one key can be unreported, because the child sends a report before starting the
    // next write. Either outcome is accepted, but a key that is present must hold its full value.
    if (settings.hasKey(interrupted)) {
        EXPECT_TRUE(
            sameSetting(settings.get(interrupted), intSetting(killTestValue(lastReported + 1))));
    }
}

TEST_F(SettingsTest, OpeningFailuresThrowNamingTheFile) {
    // A plain file as a path component makes it impossible to create the data folder beneath it.
    const fs::path plainFile = dataDir() / "plain-file";
    std::ofstream(plainFile) << "not a folder";
    const fs::path garbageDir = dataDir() / "garbage";
    fs::create_directory(garbageDir);
    std::ofstream(Settings::fileIn(garbageDir)) << std::string(4096, 'x');
    const fs::path folderInTheWay = dataDir() / "folder-in-the-way";
    // Puts a directory at the very path where the settings file belongs.
    fs::create_directories(Settings::fileIn(folderInTheWay));

    const struct {
        const char* name;
        fs::path dataDir;
    } cases[] = {
        {"data folder below a plain file", plainFile / "data"},
        {"settings file is not a database", garbageDir},
        {"settings file is a folder", folderInTheWay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Settings settings(c.dataDir);
            // Not fatal, so the remaining cases still run when one store opens unexpectedly.
            ADD_FAILURE() << "opened";
        } catch (const SettingsError& error) {
            // The message must contain the full path of the settings file, even where the trouble
            // lies in a folder above it.
            EXPECT_NE(std::string(error.what()).find(Settings::fileIn(c.dataDir).string()),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(SettingValueText, TypeNamesAndValuesReadBack) {
    EXPECT_EQ(settingTypeName(SettingType::Int), "int");
    EXPECT_EQ(settingTypeName(SettingType::Float), "float");
    EXPECT_EQ(settingTypeName(SettingType::String), "string");

    const struct {
        SettingValue value;
        const char* text;
    } cases[] = {
        {intSetting(-5), "-5"},
        {intSetting(std::numeric_limits<int32_t>::min()), "-2147483648"},
        {floatSetting(4.5f), "4.5"},
        {floatSetting(1.0f), "1"},
        {floatSetting(0.1f), "0.1"},  // shortest text for the float, not for the nearest double
        {floatSetting(-0.0f), "-0"},
        {floatSetting(std::numeric_limits<float>::max()), "3.4028235e+38"},
        {stringSetting("two words"), "two words"},
        {stringSetting(""), ""},
    };
    for (const auto& c : cases) {
        // The match is exact: strings come out without quotes, and an empty string gives empty
        // text.
        EXPECT_EQ(formatSettingValue(c.value), c.text);
    }
}

}  // namespace
}  // namespace bookar
