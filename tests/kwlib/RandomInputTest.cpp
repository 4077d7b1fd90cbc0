// Arbitrary bytes must never crash the routines or make them read out of
// bounds (run under AddressSanitizer); a few invariants are checked on the way.

#include "kwlib/KWTextUtils.h"
#include "kwlib/LightStr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace std::string_literals;

namespace {

class RandomBytes {
public:
    explicit RandomBytes(unsigned Seed) : FEngine(Seed) {}

    // Mostly the bytes the routines treat specially, so that they meet often.
    std::string Text(std::size_t MaxLength)
    {
        static const std::string Special = "\x81\x9F\xE0\xFC\x83\x5F\r\n\r\n\t_=,\" <!-/>\x1A\0"s;
        std::string S(Pick(MaxLength + 1), '\0');
        for (char& C : S)
            C = Pick(3) == 0 ? static_cast<char>(Pick(256)) : Special[Pick(Special.size())];
        return S;
    }
    std::size_t Pick(std::size_t Bound)
    {
        return std::uniform_int_distribution<std::size_t>(0, Bound - 1)(FEngine);
    }
    int Int(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FEngine); }

private:
    std::mt19937 FEngine;
};

// Trail flags by reading S from its first byte.
std::vector<bool> TrailFlags(const std::string& S)
{
    std::vector<bool> Trail(S.size(), false);
    for (std::size_t I = 0; I < S.size(); ++I)
        if (IsLeadByte(static_cast<unsigned char>(S[I])) && I + 1 < S.size())
            Trail[++I] = true;
    return Trail;
}

TEST(RandomInput, CharacterRoutines)
{
    RandomBytes R(20240501);
    for (int Round = 0; Round < 3000; ++Round) {
        const std::string S = R.Text(24);
        const std::string Sub = R.Text(3);

        const std::vector<bool> Trail = TrailFlags(S);
        for (int I = 1; I <= static_cast<int>(S.size()); ++I)
            ASSERT_EQ(IsTrailByte(S, I), Trail[static_cast<std::size_t>(I - 1)]);
        EXPECT_THROW(IsTrailByte(S, static_cast<int>(S.size()) + 1), EKWError);

        const int Length = CharLength(S);
        std::string Joined;
        for (int I = 1; I <= Length; ++I)
            Joined += CharCopy(S, I, 1);
        ASSERT_EQ(Joined, S);

        const int P = CharPos(Sub, S);
        if (P > 0) {
            ASSERT_EQ(CharCopy(S, P, Length).substr(0, Sub.size()), Sub);
        }

        const int Index = R.Int(-3, Length + 3);
        const int Count = R.Int(-3, Length + 3);
        std::string T = S;
        CharInsert(Sub, T, Index);
        ASSERT_EQ(T.size(), S.size() + Sub.size());
        T = S;
        CharDelete(T, Index, Count);
        ASSERT_LE(T.size(), S.size());
        CharCopy(S, Index, Count);

        T = S;
        const std::string Token = CutToken(T, Sub);
        if (T.empty())
            ASSERT_TRUE(Token == S || Token.size() + 1 == S.size());
        else
            ASSERT_EQ(Token.size() + 1 + T.size(), S.size());

        SameTextIgnoreCase(S, Sub);
        SameTextIgnoreCase(S, T);
    }
}

TEST(RandomInput, TagAndLineRoutines)
{
    RandomBytes R(7);
    for (int Round = 0; Round < 3000; ++Round) {
        const std::string Text = R.Text(40);
        const std::string Key = R.Text(3);
        std::string T = Text;
        ReadTagBlock(T, Key, R.Pick(2) == 0);
        T = Text;
        ExtractBetween(T, R.Text(3), R.Text(3), R.Text(3), R.Pick(2) == 0);
        T = Text;
        CutBefore(T, R.Text(4), R.Pick(2) == 0);
        const std::string Trimmed = TrimLineBreaks(Text);
        ASSERT_NE(Text.find(Trimmed), std::string::npos);

        // A block reads back its value, unless the value has CR LF pairs at its
        // ends, holds a mark, or ends in a lone lead byte (which takes the
        // end mark's first byte as its second).
        const std::string Value = TrimLineBreaks(R.Text(10));
        const bool LoneLead = !Value.empty() &&
                              IsLeadByte(static_cast<unsigned char>(Value.back())) &&
                              !IsTrailByte(Value, static_cast<int>(Value.size()));
        std::string Copy = MakeTagBlock("K", Value);
        if (Value.find("<!--") == std::string::npos && !LoneLead) {
            ASSERT_EQ(ReadTagBlock(Copy, "K", true), Value);
        }
    }
}

TEST(RandomInput, HexAndPasswordRoutines)
{
    const TKWErrorHook Old = SetKWErrorHook([](const std::string&) {});
    RandomBytes R(99);
    const std::string Key = "ABCDEFGHIJKLMNOP";
    for (int Round = 0; Round < 3000; ++Round) {
        const std::string S = R.Text(16);
        ASSERT_EQ(HexToBytes(BytesToHex(S)), S);
        HexToBytes(S);
        ASSERT_EQ(DecodePassword(EncodePassword(S, Key).substr(1), Key), S);
        DecodePassword(S, R.Text(20));
        SubstituteHexDigits(S, R.Text(20));
        RestoreHexDigits(S, R.Text(20));
        ConvertPassword(S, R.Text(20), static_cast<TPasswordMode>(R.Pick(4)));
    }
    SetKWErrorHook(Old);
}

TEST(RandomInput, ListTextForms)
{
    RandomBytes R(4242);
    for (int Round = 0; Round < 2000; ++Round) {
        const std::string Text = R.Text(60);
        TLightStrings L("=");
        L.SetText(Text);
        const std::string Once = L.GetText();
        TLightStrings Again("=");
        Again.SetText(Once);
        ASSERT_EQ(Again.GetText(), Once);

        L.SetCommaText(Text);
        L.GetCommaText();
        L.SetValue(R.Text(4), R.Text(8));
        L.GetValue(R.Text(4));
        L.IndexOfName(R.Text(3));
    }
}

} // namespace
