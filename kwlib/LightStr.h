#pragma once
// TLightStrings: a small growable list of owned byte strings (code page 932)
// with name-value access, a one-item-per-line text form, a comma form, and
// loading and saving through files and byte streams.

#include "kwlib/KWTextUtils.h"

#include <iosfwd>
#include <string>
#include <vector>

// The message of every failed bound check, as code page 932 bytes and as UTF-8.
extern const char* const kListIndexErrorMessage;
extern const char* const kListIndexErrorMessageUtf8;

// Raised by TLightStrings::Error; carries kListIndexErrorMessage.
class ELightStringsError : public EKWError {
public:
    ELightStringsError();
};

class TLightStrings {
public:
    static constexpr int MaxListSize = 0x7FFFFFF; // 134,217,727

    explicit TLightStrings(const std::string& Separator);
    virtual ~TLightStrings();
    TLightStrings(const TLightStrings&) = delete;
    TLightStrings& operator=(const TLightStrings&) = delete;

    int Add(const std::string& S);
    void Clear();
    void Delete(int Index);
    std::string Get(int Index) const;
    void Put(int Index, const std::string& S);
    int IndexOfName(const std::string& Name) const;
    std::string GetValue(const std::string& Name) const;
    void SetValue(const std::string& Name, const std::string& Value);
    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    const std::string& Separator() const { return FSeparator; }

    virtual std::string GetText() const;
    virtual void SetText(const std::string& Value);
    virtual void SetCount(int NewCount);
    virtual void SetCapacity(int NewCapacity);
    virtual void SetCommaText(const std::string& Value);
    virtual std::string GetCommaText() const;
    // Raises ELightStringsError. Every failed bound check comes here and leaves
    // the list unchanged.
    virtual void Error() const;
    // Throw EKWFileError when the file cannot be opened, read or written. Saving
    // replaces the file as a whole, so a failed save leaves any old file intact.
    virtual void LoadFromFile(const std::string& FileName);
    virtual void SaveToFile(const std::string& FileName) const;
    virtual void SaveToStream(std::ostream& Stream) const;
    virtual void LoadFromStream(std::istream& Stream);
    virtual int IndexOf(const std::string& S) const;

private:
    std::vector<std::string> FList; // FList.size() == FCapacity
    int FCount = 0;
    int FCapacity = 0;
    std::string FSeparator;
};
