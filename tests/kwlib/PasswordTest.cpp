// Hexadecimal coding and the reversible password coding.

#include "kwlib/KWTextUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string kKey16 = "0123456789abcdef";
const std::string kKey17 = "0123456789abcdefg";

TEST(BytesToHex, TwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(BytesToHex(""), "");
    EXPECT_EQ(BytesToHex("\x00\xFF\x5A\x0b"s), "00FF5A0B");
}

TEST(HexToBytes, PairsOddLengthsAndInvalidPairs)
{
    struct Case {
        std::string Hex, Bytes;
    };
    const std::vector<Case> Cases = {
        {"", ""},
        {"00FF5a", "\x00\xFF\x5A"s},
        {"ABC", "\xAB\x0C"}, // a single last digit is a byte of 0..15
        {"F", "\x0F"},
        {"G1", "G"}, // invalid pair: first character kept, second dropped
        {"1G41", "1A"},
        {"-1", "-"},
        {" 1", " "},
        {"Z", "Z"},
        {"FFFFFFFF", "\xFF\xFF\xFF\xFF"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(HexToBytes(C.Hex), C.Bytes) << C.Hex;
}

TEST(SubstituteHexDigits, KeyTurnsAfterEveryDigit)
{
    struct Case {
        std::string Hex, Key, Text;
    };
    const std::vector<Case> Cases = {
        {"00", kKey16, "01"},
        {"F0", kKey16, "f1"},
        {std::string(17, '0'), kKey16, "0123456789abcdef0"},          // 16 bytes turn round
        {std::string(18, '0'), kKey17, "0123456789abcdefg0"},         // 17 bytes turn round
        {std::string(18, '0'), kKey17 + "XYZ", "0123456789abcdefg0"}, // bytes past 17 are dropped
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(SubstituteHexDigits(C.Hex, C.Key), C.Text) << C.Hex;
        EXPECT_EQ(RestoreHexDigits(C.Text, C.Key), C.Hex) << C.Text;
    }
}

TEST(RestoreHexDigits, ByteMissingFromTheKeyGivesEightFs)
{
    EXPECT_EQ(RestoreHexDigits("0#", kKey16), "0FFFFFFFF");
}

TEST(Password, EveryByteValueRoundTrips)
{
    for (const std::string& Key : {kKey16, kKey17, "!#$%&()*+-./:;<=>?"s.substr(0, 16)}) {
        std::string All;
        for (int B = 0; B < 256; ++B) {
            const std::string Plain(1, static_cast<char>(B));
            All += Plain;
            const std::string Coded = EncodePassword(Plain, Key);
            ASSERT_EQ(Coded.size(), 5u);
            ASSERT_EQ(Coded[0], '_');
            EXPECT_EQ(DecodePassword(Coded.substr(1), Key), Plain)
                << "byte " << B << " key " << Key;
        }
        const std::string Coded = EncodePassword(All, Key);
        EXPECT_EQ(Coded.size(), 1 + 4 * All.size());
        EXPECT_EQ(DecodePassword(Coded.substr(1), Key), All);
    }
}

TEST(ConvertPassword, Modes)
{
    const std::string Coded = EncodePassword("secret", kKey16);
    struct Case {
        std::string Value;
        TPasswordMode Mode;
        std::string Result;
    };
    const std::vector<Case> Cases = {
        {"secret", pmToggle, Coded},
        {Coded, pmToggle, "secret"},
        {"secret", pmEncode, Coded},
        {"_secret", pmEncode, Coded}, // the leading underscore is dropped first
        {Coded, pmDecode, "secret"},
        {Coded.substr(1), pmDecode, "secret"}, // decoded as if it had the underscore
        {"", pmEncode, ""},
        {"secret", static_cast<TPasswordMode>(7), ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ConvertPassword(C.Value, kKey16, C.Mode), C.Result)
            << C.Value << " mode " << int(C.Mode);
}

TEST(ConvertPassword, ShortKeyReportsThroughTheHook)
{
    std::vector<std::string> Messages;
    const TKWErrorHook Old = SetKWErrorHook([&](const std::string& M) { Messages.push_back(M); });

    EXPECT_EQ(ConvertPassword("secret", kKey16.substr(0, 15), pmEncode), "");
    EXPECT_EQ(ConvertPassword("_abc", "", pmDecode), "");
    EXPECT_EQ(ConvertPassword("", "short", pmEncode), ""); // an empty value returns first
    EXPECT_NE(ConvertPassword("secret", kKey16, pmEncode), "");

    SetKWErrorHook(Old);
    EXPECT_EQ(Messages, (std::vector<std::string>{"KWPasswordError!!!", "KWPasswordError!!!"}));
}

} // namespace
