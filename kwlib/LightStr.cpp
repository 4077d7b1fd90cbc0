#include "kwlib/LightStr.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// "インデックスがリストの範囲を超えています" (the index is beyond the range of the list)
const char* const kListIndexErrorMessage =
    "\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xaa\x83\x8a\x83\x58\x83\x67"
    "\x82\xcc\x94\xcd\x88\xcd\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7";
const char* const kListIndexErrorMessageUtf8 = "インデックスがリストの範囲を超えています";

ELightStringsError::ELightStringsError()
    : EKWError(kListIndexErrorMessage, kListIndexErrorMessageUtf8)
{
}

TLightStrings::TLightStrings(const std::string& Separator) : FSeparator(Separator) {}

TLightStrings::~TLightStrings() = default;

void TLightStrings::Error() const
{
    throw ELightStringsError();
}

// --- storage -----------------------------------------------------------------------

void TLightStrings::SetCapacity(int NewCapacity)
{
    if (NewCapacity > MaxListSize)
        return Error();
    if (NewCapacity == FCapacity)
        return;
    if (NewCapacity < FCount)
        return Error();
    FList.resize(static_cast<std::size_t>(NewCapacity));
    // Give memory back only when much of it is unused: a trim by a few slots
    // at the end of a load would otherwise copy the whole list.
    if (NewCapacity < FCapacity && FList.capacity() > 2 * FList.size() + 64)
        FList.shrink_to_fit();
    FCapacity = NewCapacity;
}

void TLightStrings::SetCount(int NewCount)
{
    if (NewCount < 0 || NewCount > MaxListSize)
        return Error();
    if (NewCount > FCapacity)
        SetCapacity(NewCount);
    if (NewCount > FCapacity) // a descendant's SetCapacity that did not grow
        return Error();
    for (int I = NewCount; I < FCount; ++I)
        std::string().swap(FList[static_cast<std::size_t>(I)]);
    FCount = NewCount;
}

int TLightStrings::Add(const std::string& S)
{
    // Grows by a fixed 32 slots, never by doubling.
    if (FCount == FCapacity)
        SetCapacity(FCapacity + 32);
    if (FCount >= FCapacity) {
        Error();
        return -1;
    }
    FList[static_cast<std::size_t>(FCount)] = S;
    return FCount++;
}

void TLightStrings::Clear()
{
    if (FCapacity <= 0)
        return;
    for (int I = 0; I < FCount; ++I)
        std::string().swap(FList[static_cast<std::size_t>(I)]);
    SetCount(0);
    SetCapacity(0);
}

void TLightStrings::Delete(int Index)
{
    if (Index < 0 || Index >= FCount)
        return Error();
    // The slot that falls free stays allocated and empty: the capacity does not shrink.
    FList.erase(FList.begin() + Index);
    FList.emplace_back();
    --FCount;
}

std::string TLightStrings::Get(int Index) const
{
    if (Index < 0 || Index >= FCount) {
        Error();
        return {};
    }
    return FList[static_cast<std::size_t>(Index)];
}

void TLightStrings::Put(int Index, const std::string& S)
{
    if (Index < 0 || Index >= FCount)
        return Error();
    FList[static_cast<std::size_t>(Index)] = S;
}

// --- searching ---------------------------------------------------------------------

int TLightStrings::IndexOf(const std::string& S) const
{
    for (int I = 0; I < FCount; ++I)
        if (FList[static_cast<std::size_t>(I)] == S)
            return I;
    return -1;
}

namespace {

// Byte length of the item's name: the bytes before the first separator that
// starts a character; npos when the item has no separator.
std::size_t NameLength(const std::string& Item, const std::string& Separator)
{
    return FindAtCharStart(Separator, Item);
}

} // namespace

int TLightStrings::IndexOfName(const std::string& Name) const
{
    for (int I = 0; I < FCount; ++I) {
        const std::string& Item = FList[static_cast<std::size_t>(I)];
        const std::size_t Length = NameLength(Item, FSeparator);
        if (Length != std::string::npos && SameTextIgnoreCase(Item.substr(0, Length), Name))
            return I;
    }
    return -1;
}

std::string TLightStrings::GetValue(const std::string& Name) const
{
    const int Index = IndexOfName(Name);
    if (Index < 0)
        return {};
    // The value follows the item's own name and the whole separator.
    const std::string& Item = FList[static_cast<std::size_t>(Index)];
    return Item.substr(std::min(Item.size(), NameLength(Item, FSeparator) + FSeparator.size()));
}

void TLightStrings::SetValue(const std::string& Name, const std::string& Value)
{
    // Drop CR LF pairs, also those that only meet once an inner pair is gone
    // ("\r\r\n\n"), so the item stays free of CR LF; a lone CR or LF stays.
    std::string Clean;
    Clean.reserve(Value.size());
    for (const char C : Value) {
        if (C == '\n' && !Clean.empty() && Clean.back() == '\r')
            Clean.pop_back();
        else
            Clean += C;
    }
    const std::string Item = Name + FSeparator + Clean;
    const int Index = IndexOfName(Name);
    if (Index >= 0)
        Put(Index, Item);
    else
        Add(Item);
}

// --- text form ---------------------------------------------------------------------

namespace {

std::string JoinLines(const std::vector<std::string>& List, int Count)
{
    std::size_t Length = 0;
    for (int I = 0; I < Count; ++I)
        Length += List[static_cast<std::size_t>(I)].size() + 2;
    std::string Text;
    Text.reserve(Length);
    for (int I = 0; I < Count; ++I) {
        Text += List[static_cast<std::size_t>(I)];
        Text += "\r\n";
    }
    return Text;
}

int CapacityEstimate(std::size_t Bytes)
{
    // One item per 28 bytes; an estimate past the limit is left to SetCapacity to refuse.
    return static_cast<int>(std::min<std::size_t>(Bytes / 28, TLightStrings::MaxListSize + 1u));
}

// Calls Take(First, Length) for each item of a text: CR LF, LF and CR each end an
// item (LF CR ends one and then an empty one); a NUL ends the text, as does its end.
// Stops early when Take returns false.
template <class TTake> void ForEachTextItem(const std::string& Value, TTake&& Take)
{
    const std::size_t End = Value.size();
    std::size_t I = 0;
    do {
        std::size_t J = I;
        while (J < End && Value[J] != '\r' && Value[J] != '\n' && Value[J] != '\0')
            ++J;
        if (!Take(I, J - I))
            return;
        if (J < End && Value[J] == '\r')
            ++J;
        if (J < End && Value[J] == '\n')
            ++J;
        I = J;
    } while (I < End && Value[I] != '\0');
}

// The number of items SetText makes of Value, or MaxListSize + 1 when there are more.
int CountTextItems(const std::string& Value)
{
    long long Items = 0;
    ForEachTextItem(
        Value, [&](std::size_t, std::size_t) { return ++Items <= TLightStrings::MaxListSize; });
    return static_cast<int>(Items);
}

} // namespace

std::string TLightStrings::GetText() const
{
    return JoinLines(FList, FCount);
}

void TLightStrings::SetText(const std::string& Value)
{
    Clear();
    if (Value.empty())
        return;
    SetCapacity(CapacityEstimate(Value.size()));
    // A text of short lines holds more items than the estimate. The slots still
    // grow 32 at a time, but their storage is taken in one step, so loading
    // costs one allocation instead of a copy of the list per doubling.
    const int Items = CountTextItems(Value);
    if (Items > FCapacity && Items <= MaxListSize)
        FList.reserve(static_cast<std::size_t>(Items) + 32);
    ForEachTextItem(Value, [&](std::size_t First, std::size_t Length) {
        Add(Value.substr(First, Length));
        return true;
    });
    SetCapacity(FCount);
}

// --- comma form --------------------------------------------------------------------

std::string TLightStrings::GetCommaText() const
{
    if (FCount == 0)
        return {};
    constexpr std::size_t InitialSize = 4096;
    constexpr std::size_t Step = 1024;
    std::string Buffer(InitialSize, '\0');
    std::size_t Written = 0;
    for (int I = 0; I < FCount; ++I) {
        const std::string& Item = FList[static_cast<std::size_t>(I)];
        const std::size_t Needed = Item.size() + 3; // two quotes and a comma
        if (Buffer.size() - Written < Needed) {
            // Grow in whole steps, all at once, so a long item costs one copy.
            const std::size_t Missing = Needed - (Buffer.size() - Written);
            Buffer.resize(Buffer.size() + (Missing + Step - 1) / Step * Step);
        }
        const bool Quoted = Item.find_first_of(" ,") != std::string::npos;
        if (Quoted)
            Buffer[Written++] = '"';
        Item.copy(Buffer.data() + Written, Item.size());
        Written += Item.size();
        if (Quoted)
            Buffer[Written++] = '"';
        Buffer[Written++] = ',';
    }
    Buffer.resize(Written - 1); // without the last comma
    return Buffer;
}

void TLightStrings::SetCommaText(const std::string& Value)
{
    Clear();
    const std::size_t End = Value.size();
    std::size_t I = 0;
    while (I < End) {
        const bool Quoted = Value[I] == '"';
        if (Quoted)
            ++I;
        std::size_t J = I;
        while (J < End) {
            const char C = Value[J];
            if (C == '\r' || C == '\0' || C == '"' || (C == ',' && !Quoted))
                break;
            ++J;
        }
        Add(Value.substr(I, J - I));
        // Past the byte that ended the item, and for a quoted item also past the
        // comma that follows its closing quote.
        I = J + (Quoted ? 2 : 1);
    }
}

// --- files and streams -------------------------------------------------------------

namespace {

std::string ReadWholeFile(const std::string& FileName)
{
    const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        throw EKWFileError(FileName + ": " + std::strerror(errno));
    std::string Bytes;
    struct stat Info {};
    if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode))
        Bytes.reserve(static_cast<std::size_t>(Info.st_size));
    char Buffer[8192];
    for (;;) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            const int Error = errno;
            ::close(Fd);
            throw EKWFileError(FileName + ": " + std::strerror(Error));
        }
        if (Got == 0)
            break;
        Bytes.append(Buffer, static_cast<std::size_t>(Got));
    }
    ::close(Fd);
    return Bytes;
}

} // namespace

void TLightStrings::LoadFromFile(const std::string& FileName)
{
    Clear();
    const std::string Bytes = ReadWholeFile(FileName);
    SetCapacity(CapacityEstimate(Bytes.size()));
    // Lines end at LF (or CR LF); every CR is dropped from its line, and a
    // Ctrl-Z ends the text.
    const std::size_t End = std::min(Bytes.find('\x1A'), Bytes.size());
    std::size_t I = 0;
    while (I < End) {
        std::string Line;
        std::size_t J = I;
        for (; J < End && Bytes[J] != '\n'; ++J)
            if (Bytes[J] != '\r')
                Line += Bytes[J];
        Add(Line);
        I = J + 1;
    }
    SetCapacity(FCount);
}

void TLightStrings::SaveToFile(const std::string& FileName) const
{
    ReplaceFileContents(FileName, JoinLines(FList, FCount));
}

void TLightStrings::LoadFromStream(std::istream& Stream)
{
    Clear();
    const std::string Bytes{std::istreambuf_iterator<char>(Stream),
                            std::istreambuf_iterator<char>()};
    if (!Bytes.empty())
        SetText(Bytes);
}

void TLightStrings::SaveToStream(std::ostream& Stream) const
{
    const std::string Text = GetText();
    Stream.write(Text.data(), static_cast<std::streamsize>(Text.size()));
}
