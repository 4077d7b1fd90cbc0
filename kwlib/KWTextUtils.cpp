#include "kwlib/KWTextUtils.h"

#include "fileio/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

EKWError::EKWError(const std::string& Message) : std::runtime_error(Message), FUtf8Message(Message)
{
}

EKWError::EKWError(const std::string& Message, const std::string& Utf8Message)
    : std::runtime_error(Message), FUtf8Message(Utf8Message)
{
}

// --- error hook -------------------------------------------------------------------

namespace {

std::mutex& HookMutex()
{
    static std::mutex M;
    return M;
}

TKWErrorHook& CurrentHook()
{
    static TKWErrorHook Hook;
    return Hook;
}

void ReportError(const std::string& Message)
{
    TKWErrorHook Hook;
    {
        std::lock_guard Lock(HookMutex());
        Hook = CurrentHook();
    }
    if (Hook)
        Hook(Message);
    else
        std::cerr << Message << '\n';
}

} // namespace

TKWErrorHook SetKWErrorHook(TKWErrorHook Hook)
{
    std::lock_guard Lock(HookMutex());
    TKWErrorHook Old = std::move(CurrentHook());
    CurrentHook() = std::move(Hook);
    return Old;
}

// --- characters ---------------------------------------------------------------

namespace {

// Byte offset of the character that follows the one starting at I.
std::size_t NextChar(const std::string& S, std::size_t I)
{
    if (IsLeadByte(static_cast<unsigned char>(S[I])) && I + 1 < S.size())
        return I + 2;
    return I + 1;
}

// Byte offset where character Index (1-based) starts, or npos when S has fewer
// characters.
std::size_t CharStart(const std::string& S, long long Index)
{
    if (Index < 1)
        return std::string::npos;
    std::size_t I = 0;
    for (long long N = 1; I < S.size(); ++N) {
        if (N == Index)
            return I;
        I = NextChar(S, I);
    }
    return std::string::npos;
}

struct TCharMatch {
    std::size_t Offset = std::string::npos;
    int Number = 0;
};

TCharMatch FindCharStart(const std::string& SubStr, const std::string& S)
{
    if (S.empty())
        return {};
    // The first character is always tried, even when SubStr is longer than S.
    const std::size_t Last = S.size() >= SubStr.size() ? S.size() - SubStr.size() : 0;
    std::size_t I = 0;
    int N = 1;
    do {
        if (S.compare(I, SubStr.size(), SubStr) == 0 && S.size() - I >= SubStr.size())
            return {I, N};
        I = NextChar(S, I);
        ++N;
    } while (I <= Last);
    return {};
}

bool IsLineBreak(char C)
{
    return C == '\r' || C == '\n';
}

} // namespace

bool IsLeadByte(unsigned char B)
{
    return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
}

bool IsTrailByte(const std::string& S, int Index)
{
    if (Index < 1 || static_cast<std::size_t>(Index) > S.size())
        throw EKWError("Illegal Index");
    // Count the lead bytes that stand right before Index; the byte is a trail
    // byte when that run has odd length.
    std::size_t Run = 0;
    for (std::size_t I = static_cast<std::size_t>(Index) - 1; I > 0; --I) {
        if (!IsLeadByte(static_cast<unsigned char>(S[I - 1])))
            break;
        ++Run;
    }
    return Run % 2 == 1;
}

int CharPos(const std::string& SubStr, const std::string& S)
{
    return FindCharStart(SubStr, S).Number;
}

std::size_t FindAtCharStart(const std::string& SubStr, const std::string& S)
{
    return FindCharStart(SubStr, S).Offset;
}

int CharLength(const std::string& S)
{
    int N = 0;
    for (std::size_t I = 0; I < S.size(); I = NextChar(S, I))
        ++N;
    return N;
}

std::string CharCopy(const std::string& S, int Index, int Count)
{
    if (Count <= 0)
        return {};
    const long long First = std::max(1LL, static_cast<long long>(Index));
    const long long Last = static_cast<long long>(Index) + Count - 1;
    if (Last < First)
        return {};
    const std::size_t From = CharStart(S, First);
    if (From == std::string::npos)
        return {};
    std::size_t To = From;
    for (long long N = First; N <= Last && To < S.size(); ++N)
        To = NextChar(S, To);
    return S.substr(From, To - From);
}

void CharInsert(const std::string& SubStr, std::string& S, int Index)
{
    const std::size_t At = CharStart(S, std::max(1, Index));
    if (At == std::string::npos)
        S += SubStr;
    else
        S.insert(At, SubStr);
}

void CharDelete(std::string& S, int Index, int Count)
{
    const std::size_t P = CharStart(S, std::max(1, Index));
    if (P == std::string::npos)
        return;
    std::size_t Q = P;
    for (int N = 0; N < Count && Q < S.size(); ++N)
        Q = NextChar(S, Q);
    S.erase(P, Q - P);
}

std::string CutToken(std::string& S, const std::string& Delimiters)
{
    if (S.empty())
        return {};
    std::size_t I = 0;
    if (!Delimiters.empty()) {
        // Walk character starts only: a delimiter byte in the second half of a
        // double-byte character does not count.
        for (; I < S.size(); I = NextChar(S, I)) {
            if (Delimiters.find(S[I]) != std::string::npos) {
                std::string Token = S.substr(0, I);
                S.erase(0, I + 1);
                return Token;
            }
        }
    }
    std::string Token = std::move(S);
    S.clear();
    return Token;
}

bool SameTextIgnoreCase(const std::string& A, const std::string& B)
{
    if (A.size() != B.size())
        return false;
    // Folds a character to its capital form. Only whole characters are folded,
    // so an ASCII letter that is the second byte of a double-byte character is
    // left alone.
    auto Fold = [](unsigned char Lead, unsigned char Trail, bool Double) -> unsigned {
        if (!Double) {
            if (Lead >= 'a' && Lead <= 'z')
                Lead = static_cast<unsigned char>(Lead - 0x20);
            return Lead;
        }
        if (Lead == 0x82 && Trail >= 0x81 && Trail <= 0x9A) // full-width a-z
            Trail = static_cast<unsigned char>(Trail - 0x21);
        else if (Lead == 0x83 && Trail >= 0xBF && Trail <= 0xD6) // Greek
            Trail = static_cast<unsigned char>(Trail - 0x20);
        else if (Lead == 0x84 && Trail >= 0x70 && Trail <= 0x7E) // Cyrillic, before the 0x7F gap
            Trail = static_cast<unsigned char>(Trail - 0x30);
        else if (Lead == 0x84 && Trail >= 0x80 && Trail <= 0x91) // Cyrillic, after it
            Trail = static_cast<unsigned char>(Trail - 0x31);
        return (static_cast<unsigned>(Lead) << 8) | Trail;
    };
    std::size_t I = 0;
    while (I < A.size()) {
        const std::size_t NextA = NextChar(A, I);
        const std::size_t NextB = NextChar(B, I);
        if (NextA != NextB)
            return false;
        const bool Double = NextA - I == 2;
        const auto At = [&](const std::string& S, std::size_t K) {
            return static_cast<unsigned char>(S[K]);
        };
        if (Fold(At(A, I), Double ? At(A, I + 1) : 0, Double) !=
            Fold(At(B, I), Double ? At(B, I + 1) : 0, Double))
            return false;
        I = NextA;
    }
    return true;
}

// --- tag blocks and markers -----------------------------------------------------

std::string MakeTagBlock(const std::string& Key, const std::string& Value)
{
    return "<!--" + Key + "-->" + Value + "<!--/" + Key + "-->";
}

std::string ExtractBetween(std::string& Text, const std::string& StartMark,
                           const std::string& EndMark, const std::string& InsertText,
                           bool CutFromStart)
{
    if (StartMark.empty() || EndMark.empty())
        return {};
    // Each mark's first occurrence is searched independently, so the first start
    // mark pairs with the first end mark; an end mark before the start mark means
    // there is no block.
    const int B = CharPos(StartMark, Text);
    const int E = CharPos(EndMark, Text);
    if (B == 0 || E == 0 || E < B)
        return {};
    const int L = CharLength(StartMark);
    std::string Result = TrimLineBreaks(CharCopy(Text, B + L, E - B - L));
    const int EndOfBlock = E + CharLength(EndMark) - 1;
    if (CutFromStart)
        CharDelete(Text, 1, EndOfBlock);
    else
        CharDelete(Text, B, EndOfBlock - B + 1);
    if (!InsertText.empty())
        CharInsert(InsertText, Text, B);
    return Result;
}

std::string ReadTagBlock(std::string& Text, const std::string& Key, bool Remove)
{
    std::string Copy = Text;
    std::string Value =
        ExtractBetween(Copy, "<!--" + Key + "-->", "<!--/" + Key + "-->", std::string(), false);
    if (Remove)
        Text = std::move(Copy);
    return Value;
}

std::string CutBefore(std::string& S, const std::string& Marker, bool IncludeMarker)
{
    std::string Result;
    try {
        const int M = CharPos(Marker, S);
        if (M == 0)
            return Result;
        const int MarkerLength = CharLength(Marker);
        if (M == 1) {
            // With IncludeMarker a leading marker is left in place.
            if (!IncludeMarker)
                CharDelete(S, 1, MarkerLength);
            return Result;
        }
        Result = CharCopy(S, 1, IncludeMarker ? M - 1 + MarkerLength : M - 1);
        CharDelete(S, 1, M - 1 + MarkerLength);
    } catch (...) {
        // Failures (out of memory) leave the result and S as far as they got.
    }
    return Result;
}

// --- line breaks -------------------------------------------------------------------

std::string TrimLeadingLineBreaks(const std::string& S)
{
    std::size_t I = 0;
    while (S.size() - I >= 2 && S[I] == '\r' && S[I + 1] == '\n')
        I += 2;
    return S.substr(I);
}

std::string TrimTrailingLineBreaks(const std::string& S)
{
    std::size_t N = S.size();
    // The CR must be a character of its own: after a lead byte it is the second
    // half of a double-byte character and the ending stays.
    while (N >= 2 && S[N - 1] == '\n' && S[N - 2] == '\r' &&
           !IsTrailByte(S, static_cast<int>(N - 1)) && !IsTrailByte(S, static_cast<int>(N)))
        N -= 2;
    return S.substr(0, N);
}

std::string TrimLineBreaks(const std::string& S)
{
    return TrimTrailingLineBreaks(TrimLeadingLineBreaks(S));
}

// --- whole text files --------------------------------------------------------------

namespace {

// The lines of Text, each ended by CR LF. A line ends at CR LF, LF or CR; a NUL
// ends the text; a break at the very end opens no further line.
std::string NormaliseLines(const std::string& Text)
{
    const std::size_t End = std::min(Text.find('\0'), Text.size());
    std::string Out;
    Out.reserve(End + End / 16 + 2);
    std::size_t I = 0;
    while (I < End) {
        std::size_t J = I;
        while (J < End && !IsLineBreak(Text[J]))
            ++J;
        Out.append(Text, I, J - I);
        Out += "\r\n";
        if (J < End && Text[J] == '\r' && J + 1 < End && Text[J + 1] == '\n')
            ++J;
        I = J + 1;
    }
    return Out;
}

struct TFd {
    int Fd = -1;
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

} // namespace

std::string LoadTextFile(const std::string& FileName)
{
    try {
        TFd File;
        File.Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (File.Fd < 0)
            return kFileLoadError;
        std::string Bytes;
        char Buffer[65536];
        for (;;) {
            const ssize_t Got = ::read(File.Fd, Buffer, sizeof Buffer);
            if (Got < 0) {
                if (errno == EINTR)
                    continue;
                return kFileLoadError;
            }
            if (Got == 0)
                break;
            Bytes.append(Buffer, static_cast<std::size_t>(Got));
        }
        return NormaliseLines(Bytes);
    } catch (...) {
        return kFileLoadError;
    }
}

void ReplaceFileContents(const std::string& FileName, const std::string& Bytes)
{
    try {
        ReplaceFileSafely(FileName, Bytes);
    } catch (const ESafeFileError& E) {
        throw EKWFileError(E.what());
    }
}

bool SaveTextFile(const std::string& FileName, const std::string& Text, std::string* Reason)
{
    try {
        ReplaceFileSafely(FileName, NormaliseLines(Text));
        return true;
    } catch (const ESafeFileError& E) {
        if (Reason != nullptr)
            *Reason = E.Reason();
    } catch (...) {
        if (Reason != nullptr)
            *Reason = SystemErrorText(ENOMEM);
    }
    return false;
}

// --- hexadecimal and password coding ---------------------------------------------

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// The working key turns after every digit: bytes 2..17 followed by the first
// byte, so a key longer than 17 bytes is cut to 17 at the first turn.
void TurnKey(std::string& W)
{
    if (W.empty())
        return;
    const char First = W[0];
    W = W.substr(1, 16);
    W += First;
}

} // namespace

std::string BytesToHex(const std::string& S)
{
    std::string Hex;
    Hex.reserve(S.size() * 2);
    for (const char C : S) {
        const auto B = static_cast<unsigned char>(C);
        Hex += kHexDigits[B >> 4];
        Hex += kHexDigits[B & 0x0F];
    }
    return Hex;
}

std::string HexToBytes(const std::string& Hex)
{
    std::string Bytes;
    Bytes.reserve(Hex.size() / 2 + 1);
    for (std::size_t I = 0; I < Hex.size(); I += 2) {
        const int High = HexValue(Hex[I]);
        if (I + 1 == Hex.size()) {
            // A single last digit is a byte of its own, 0 to 15.
            Bytes += High >= 0 ? static_cast<char>(High) : Hex[I];
            break;
        }
        const int Low = HexValue(Hex[I + 1]);
        // An invalid pair keeps its first character and drops the second.
        Bytes += High >= 0 && Low >= 0 ? static_cast<char>(High * 16 + Low) : Hex[I];
    }
    return Bytes;
}

std::string SubstituteHexDigits(const std::string& Hex, const std::string& Key)
{
    std::string W = Key;
    std::string Out;
    Out.reserve(Hex.size());
    for (const char C : Hex) {
        const char* Digit = C != '\0' ? std::strchr(kHexDigits, C) : nullptr;
        const std::size_t V = Digit ? static_cast<std::size_t>(Digit - kHexDigits) : W.size();
        // Not an upper-case digit, or past the end of a too short key: no character.
        if (V < W.size())
            Out += W[V];
        TurnKey(W);
    }
    return Out;
}

std::string RestoreHexDigits(const std::string& Text, const std::string& Key)
{
    std::string W = Key;
    std::string Out;
    Out.reserve(Text.size());
    for (const char C : Text) {
        const std::size_t P = W.find(C);
        if (P == std::string::npos) {
            Out += "FFFFFFFF"; // -1 as an unsigned 32-bit number
        } else {
            // A position past 15 (only in a key longer than 16 bytes) takes
            // as many digits as it needs.
            char Digits[2 * sizeof(std::size_t) + 1];
            std::snprintf(Digits, sizeof Digits, "%zX", P);
            Out += Digits;
        }
        TurnKey(W);
    }
    return Out;
}

std::string EncodePassword(const std::string& Text, const std::string& Key)
{
    std::string Out = "_";
    Out += SubstituteHexDigits(BytesToHex(BytesToHex(Text)), Key);
    return Out;
}

std::string DecodePassword(const std::string& Text, const std::string& Key)
{
    return HexToBytes(HexToBytes(RestoreHexDigits(Text, Key)));
}

std::string ConvertPassword(const std::string& Value, const std::string& Key, TPasswordMode Mode)
{
    if (Value.empty())
        return {};
    if (Key.size() < kMinPasswordKeyLength) {
        ReportError(kPasswordErrorMessage);
        return {};
    }
    const bool Coded = Value[0] == '_';
    const std::string Rest = Coded ? Value.substr(1) : Value;
    switch (Mode) {
    case pmToggle:
        return Coded ? DecodePassword(Rest, Key) : EncodePassword(Rest, Key);
    case pmEncode:
        return EncodePassword(Rest, Key);
    case pmDecode:
        return DecodePassword(Rest, Key);
    }
    return {};
}
