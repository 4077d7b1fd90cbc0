#pragma once
// The program's write paths behind one call, for tests that run the same fault
// against every one of them.

#include <string>
#include <vector>

enum class TWritePath { Bytes, Image, TextFile, LightStrings, Batch };

const std::vector<TWritePath>& AllWritePaths();
const char* WritePathName(TWritePath Kind);
TWritePath ParseWritePath(const std::string& Name);

// Text of about Size bytes (at least one line) made of CR LF ended lines of Fill, which every path
// writes unchanged (the text paths normalise line breaks, the list splits at them).
std::string Content(int Size, char Fill);

// Saves Bytes to Target through the path; returns the error message, empty on
// success ("false" when the path reports failure only as a result). The image
// path saves a BMP picture whose file is exactly Bytes' length or more.
std::string SaveThrough(TWritePath Kind, const std::string& Target, const std::string& Bytes);

// What the path writes for Bytes (the image path encodes a picture).
std::string ExpectedFile(TWritePath Kind, const std::string& Bytes);
