#pragma once
// The picture files the program reads, one row per file extension: who decodes such a
// file, whether the size probe reads its header, and whether a drop takes it without
// asking. The loader, the probe, the drop check and the open dialog's filters all read
// this table, so a new format is one more row. Plain C++, for the launcher's quick cut too.

#include <span>
#include <string>
#include <string_view>

class TPictureFile;

enum class TPictureDecoder {
    Jpeg,     // our JPEG codec, whatever the file's contents
    Bmp,      // our BMP reader
    QtReader, // Qt's reader of the format found in the contents (the row's QtFormat, normally)
    Heif,     // libheif: HEIC (HEVC), HEIF and AVIF (AV1)
};

// One of the size probe's header readers (imaging/PictureSize.h).
using TSizeReader = bool (*)(const TPictureFile& file, int& width, int& height);

struct TPictureFormat {
    std::string_view Extension; // lower case, dot included: ".jpg"
    TPictureDecoder Decoder;
    // Qt's name of the format: a row decoded by Qt opens only where Qt has a reader by
    // this name (the open dialog lists it then).
    std::string_view QtFormat;
    // The probe's reader of the header; none: the size is the decoded picture's.
    TSizeReader Probe;
    // Dropped on the window without the question about the extension.
    bool Recognised;
};

// Every row. The rows the probe reads come first, in the order its message about an
// unsupported file lists them.
std::span<const TPictureFormat> PictureFormats();

// The row of a file name's extension (from the last dot of the last path component,
// compared in lower case); nullptr for any other extension or none.
const TPictureFormat* PictureFormatOfName(std::string_view fileName);

// Whether a file of this name is decoded by our JPEG codec.
bool IsJpegPictureName(std::string_view fileName);

// The extensions the probe reads, as its message names them: "*.bmp, *.jpg, ...".
std::string ProbedExtensionList();
