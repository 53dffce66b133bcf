// The pieces of one analytics request: escaping, timer text, MD5 and the
// address with its hash.
#include <gtest/gtest.h>

#include "analytics/DMController.h"
#include "analytics/escape_url.h"
#include "analytics/session_request.h"

namespace bookar {
namespace {

// Builds up from the parts to the whole: escaping, timer text and the digest are checked alone,
// then the address and hash that combine them. The address and hash tests start from one sample
// record and change single fields of it, so a failure points at one rule. Their expected hashes
// come from Md5Sum over a plain text written out by hand, so they are only as good as the fixed
// digests checked before them.
TEST(EscapeUrl, WritesEachByteAsTheTableSays) {
    struct Case {
        // A std::string instead of a char pointer, because one row holds a zero byte. That row
        // passes its length of 3, since a plain literal would end before its first byte.
        std::string text, escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"Phone S9", "Phone+S9"},
        {"00:05:07", "00%3a05%3a07"},
        {"&;:<>=?/\\!#%+$,{}|^[]", "%26%3b%3a%3c%3e%3d%3f%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d"},
        {"@\"'`", "%40%22%27%60"},
        // Left alone: letters, digits and the rest of printable ASCII.
        {"azAZ09-_.~()*", "azAZ09-_.~()*"},
        {std::string("\x00\x01\x1f", 3), "%00%01%1f"},
        {"tab\there\nnew", "tab%09here%0anew"},
        {"\x7f", "%7f"},
        {"\xff", "%ff"},
        // Multi-byte UTF-8 goes byte by byte.
        {"Österreich", "%c3%96sterreich"},
        {"日本", "%e6%97%a5%e6%9c%ac"},
        {"😀", "%f0%9f%98%80"},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeUrl(c.text), c.escaped) << c.text;
}

TEST(TimerText, WholeSecondsAsHoursMinutesSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 125.9 becomes 125, which is 2 minutes and 5 seconds.
    // Hours do not wrap at a day, so 360000 / 3600 gives 100.
    const Case cases[] = {
        {125.9f, "00:02:05"}, {59.9f, "00:00:59"},   {3600.0f, "01:00:00"}, {360000.0f, "100:00:00"},
        {3.5f, "00:00:03"},   {86399.0f, "23:59:59"}, {0.0f, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(timerText(c.seconds), c.text) << c.seconds;
}

TEST(Md5Sum, MatchesTheRfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(DMController::Md5Sum(c.text), c.digest) << c.text;
    // The UTF-8 bytes of the text, no byte-order mark.
    EXPECT_EQ(DMController::Md5Sum("\xc3\xa4"), "8419b71c87a225a2c70b50486fbee545");
}

// Filled by position, so the order must stay that of the struct's fields. The 14.0f appears as
// 00:00:14 and the space in the device name makes the escaping visible.
SessionValues earthValues() {
    return {"bookar", "Android", "Germany", "93.184.216.34", "Earth", 14.0f, 2, "Phone S9", "20260101093000", 1};
}

TEST(SessionAddress, ParametersInOrderEscapedAndSigned) {
    const std::string address = sessionAddress("http://127.0.0.1:8931/analytics?", earthValues(), "s3cr3t-key");
    // The plain values are joined without separators and end in the secret, so timer 00:00:14 and
    // counter 2 read 00:00:142.
    const std::string signedText =
        "bookarAndroidGermany93.184.216.34Earth00:00:142Phone S9202601010930001s3cr3t-key";
    EXPECT_EQ(address,
              "http://127.0.0.1:8931/analytics?&AppName=bookar&OS=Android&Country=Germany&IP=93.184.216.34"
              "&Marker=Earth&Timer=00%3a00%3a14&Counter=2&Device=Phone+S9&Date=20260101093000&Shared=1&hash=" +
                  DMController::Md5Sum(signedText));
    // The secret travels only inside the hash.
    EXPECT_EQ(address.find("s3cr3t"), std::string::npos);
}

TEST(SessionAddress, EmptyCountryAndUnknownAddressStayParameters) {
    SessionValues values = earthValues();
    values.countryName = "";
    values.ipNumber = "UNKNOWN";
    values.shared = 0;
    const std::string address = sessionAddress("http://h/a?", values, "0123456789");
    // The neighbouring parameters are part of the searched text, which tells an empty value from a
    // parameter that was left out.
    EXPECT_NE(address.find("&Country=&IP=UNKNOWN&"), std::string::npos) << address;
    EXPECT_NE(address.find("&Shared=0&hash="), std::string::npos) << address;
}

TEST(SessionHash, IsTakenOverTheUnescapedText) {
    SessionValues blank = earthValues(), plus = earthValues();
    blank.userDeviceModel = "Phone S9";  // travels as Phone+S9
    plus.userDeviceModel = "Phone+S9";   // travels as Phone%2bS9
    EXPECT_NE(sessionHash(blank, "0123456789"), sessionHash(plus, "0123456789"));
    EXPECT_EQ(sessionHash(blank, "0123456789"),
              DMController::Md5Sum("bookarAndroidGermany93.184.216.34Earth00:00:142Phone S9202601010930001"
                                   "0123456789"));
    // Only the last character of the secret differs, so the secret has to enter the digest to its
    // very end.
    EXPECT_NE(sessionHash(blank, "0123456789"), sessionHash(blank, "0123456780"));
}

}  // namespace
}  // namespace bookar
