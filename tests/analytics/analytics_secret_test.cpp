// Where the app and the collector get the analytics secret from, and that
// their errors never show it.
#include <gtest/gtest.h>

#include "analytics/secret_variable.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

TEST(AnalyticsSecret, FromAFileOrElseTheEnvironment) {
    TempFolder folder;
    folder.write("lf", "Fil3Secret\n");
    folder.write("crlf", "Fil3Secret\r\n");
    SecretVariable variable("Env1Secret");
    // One line ending, LF or CRLF, is dropped from the file's text, and the file wins over the
    // variable that is set at the same time.
    EXPECT_EQ(loadAnalyticsSecret(folder.path / "lf"), "Fil3Secret");
    EXPECT_EQ(loadAnalyticsSecret(folder.path / "crlf"), "Fil3Secret");
    EXPECT_EQ(loadAnalyticsSecret(std::nullopt), "Env1Secret");
    // With no path, a null and an empty variable both give an empty string, not an error.
    SecretVariable none(nullptr);
    EXPECT_EQ(loadAnalyticsSecret(std::nullopt), "");
    SecretVariable empty("");
    EXPECT_EQ(loadAnalyticsSecret(std::nullopt), "");
}

TEST(AnalyticsSecret, BadSecretsAreErrorsThatDoNotShowThem) {
    TempFolder folder;
    // Three of these are ten bytes long, so a length check alone would pass them: one holds a tab,
    // one a two-byte UTF-8 letter and one ends in two newlines.
    const std::string bad[] = {"Sh0rt", "Eleven1Char", "Tab\there!!", "Umlaut\xc3\xa4xy", "TwoLines\n\n"};
    for (const std::string& secret : bad) {
        folder.write("secret", secret);
        try {
            loadAnalyticsSecret(folder.path / "secret");
            ADD_FAILURE() << "accepted a bad secret";
        } catch (const SecretError& e) {
            EXPECT_NE(std::string(e.what()).find("must hold exactly 10 printable ASCII characters"), std::string::npos);
            // Looking for the first four characters also catches a message that quotes just the
            // start of the secret.
            EXPECT_EQ(std::string(e.what()).find(secret.substr(0, 4)), std::string::npos) << e.what();
        }
    }
    // A path that was given but names no file throws instead of yielding an empty secret.
    EXPECT_THROW(loadAnalyticsSecret(folder.path / "absent"), SecretError);
}

}  // namespace
}  // namespace bookar::test_support
