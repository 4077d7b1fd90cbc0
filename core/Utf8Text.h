#pragma once
// UTF-8 checks without Qt, for the launcher's quick cut and the sizes kept in the
// settings file.

#include <cstddef>
#include <string_view>

// Valid UTF-8 as a decoder that replaces bad sequences reads it unchanged: no stray
// or overlong bytes, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The characters of valid UTF-8 text (its bytes that do not continue a sequence).
std::size_t Utf8Length(std::string_view text);
