#pragma once
// The command line's one-banner cut from a JPEG picture into a JPEG file, done without
// Qt, so that it starts as quickly as the small tools people would script instead (a
// program that loads the Qt libraries spends some 30 ms starting). It reads the command
// line with the program's own reader and takes only a cut the program would carry out
// the same way; anything else, and any failure, is left to the program, which reads
// the command line again and reports.

#include <optional>
#include <string>

struct TQuickCut {
    int X = 0, Y = 0;
    int Width = 0, Height = 0;
    std::string Picture; // the file system's bytes, as given
    std::string Out;
};

// Reads argv (the program's name first) with the program's own grammar (cli/Arguments.h).
// A cut only for a --cut X,Y line (no --from, no --place) of one picture the program
// carries out, from a picture whose name ends in .jpg or .jpeg into such a file, with the
// banner's last pixel within the largest position and every argument valid UTF-8.
// Anything else gives nothing.
std::optional<TQuickCut> ReadQuickCut(int argc, const char* const* argv);

// Decodes the part of the picture under the banner (white outside the picture),
// encodes it at quality 100 and replaces Out safely: the same bytes the program writes.
// True when Out was written; false when anything failed, with Out as it was, and for a
// picture with an orientation tag (2 to 8), which the program cuts as its setting says.
bool RunQuickCut(const TQuickCut& cut);
