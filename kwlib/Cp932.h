#pragma once
// Conversion between Qt's strings (UTF-16) and the code page 932 (Shift-JIS)
// bytes that the settings library keeps in its texts and files.

#include <QString>

#include <string>

// A character that code page 932 cannot represent becomes one '?'.
std::string ToCp932(const QString& Text);

// A byte sequence that is not valid code page 932 becomes U+FFFD, one per
// rejected byte; the conversion goes on with the next byte.
QString FromCp932(const std::string& Bytes);
