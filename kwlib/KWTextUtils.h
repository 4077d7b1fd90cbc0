#pragma once
// Text and tag routines of the settings library.
//
// Every string is a byte string in code page 932 (Shift-JIS). A lead byte
// (0x81-0x9F, 0xE0-0xFC) and the byte after it form one character; every
// other byte is a character of its own, and so is a lead byte that ends the
// string. Character and byte positions are 1-based.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// The library's general error. what() holds the message as the library's own
// bytes (code page 932); Utf8Message() holds the same text in UTF-8 for display.
class EKWError : public std::runtime_error {
public:
    explicit EKWError(const std::string& Message);
    EKWError(const std::string& Message, const std::string& Utf8Message);
    const std::string& Utf8Message() const noexcept { return FUtf8Message; }

private:
    std::string FUtf8Message;
};

// Raised when a file cannot be opened, read or written; the message names the
// file and the system's reason.
class EKWFileError : public EKWError {
public:
    using EKWError::EKWError;
};

// Receives messages that the library would show in an error box (for now only
// "KWPasswordError!!!"). The program connects it to its own error display; the
// default writes the message to standard error. SetKWErrorHook returns the hook
// it replaces; an empty hook restores the default.
using TKWErrorHook = std::function<void(const std::string& Message)>;
TKWErrorHook SetKWErrorHook(TKWErrorHook Hook);

// --- characters ---------------------------------------------------------------

bool IsLeadByte(unsigned char B);

// True when byte Index is the second byte of a double-byte character.
// Throws EKWError("Illegal Index") when Index lies outside 1 .. S.size().
bool IsTrailByte(const std::string& S, int Index);

// Character position where SubStr first begins at a character start; 0 if
// nowhere. An empty SubStr is found at character 1 of a non-empty S.
int CharPos(const std::string& SubStr, const std::string& S);
// The same search giving the 0-based byte offset, or std::string::npos.
std::size_t FindAtCharStart(const std::string& SubStr, const std::string& S);
int CharLength(const std::string& S);
std::string CharCopy(const std::string& S, int Index, int Count);
void CharInsert(const std::string& SubStr, std::string& S, int Index);
void CharDelete(std::string& S, int Index, int Count);

// Cuts the text before the first delimiter byte that is not a trail byte off S,
// together with that delimiter, and returns it.
std::string CutToken(std::string& S, const std::string& Delimiters);

// Names compare equal when they differ only in the case of ASCII letters or of
// full-width Latin letters (code page 932); all other bytes compare exactly.
bool SameTextIgnoreCase(const std::string& A, const std::string& B);

// --- tag blocks and markers -----------------------------------------------------

// "<!--" Key "-->" Value "<!--/" Key "-->"
std::string MakeTagBlock(const std::string& Key, const std::string& Value);
std::string ReadTagBlock(std::string& Text, const std::string& Key, bool Remove);
std::string ExtractBetween(std::string& Text, const std::string& StartMark,
                           const std::string& EndMark, const std::string& InsertText,
                           bool CutFromStart);
std::string CutBefore(std::string& S, const std::string& Marker, bool IncludeMarker);

// --- line breaks (whole CR LF pairs only) ----------------------------------------

std::string TrimLeadingLineBreaks(const std::string& S);
std::string TrimTrailingLineBreaks(const std::string& S);
std::string TrimLineBreaks(const std::string& S);

// --- whole text files --------------------------------------------------------------

inline constexpr const char* kFileLoadError = "#FileLoadError#";

// The file's lines, each followed by CR LF, or kFileLoadError on any failure.
std::string LoadTextFile(const std::string& FileName);
// Writes the lines of Text, each followed by CR LF. The file is replaced as a
// whole: on failure it returns false and any old file is left as it was; Reason
// (where given) then gets the system's reason.
bool SaveTextFile(const std::string& FileName, const std::string& Text,
                  std::string* Reason = nullptr);

// Writes Bytes to a temporary file beside FileName, synced, and renames it over
// FileName, keeping an existing file's permissions; a symbolic link is written
// through and kept. When the folder takes no new file but FileName is writable,
// the file is rewritten in place. A read-only file, or one that is no regular
// file, is refused. Throws EKWFileError naming the file and the system's reason;
// on failure an existing file is left untouched.
void ReplaceFileContents(const std::string& FileName, const std::string& Bytes);

// --- hexadecimal and password coding ---------------------------------------------

std::string BytesToHex(const std::string& S);
std::string HexToBytes(const std::string& Hex);
// A character that is no upper-case hexadecimal digit, or a digit past the end
// of a too short key, contributes nothing (the key still turns).
std::string SubstituteHexDigits(const std::string& Hex, const std::string& Key);
std::string RestoreHexDigits(const std::string& Text, const std::string& Key);
std::string EncodePassword(const std::string& Text, const std::string& Key);
std::string DecodePassword(const std::string& Text, const std::string& Key);

enum TPasswordMode : std::uint8_t { pmToggle = 0, pmEncode = 1, pmDecode = 2 };

inline constexpr const char* kPasswordErrorMessage = "KWPasswordError!!!";
inline constexpr std::size_t kMinPasswordKeyLength = 16;

// A key shorter than 16 bytes reports kPasswordErrorMessage through the error
// hook and yields the empty string.
std::string ConvertPassword(const std::string& Value, const std::string& Key, TPasswordMode Mode);
