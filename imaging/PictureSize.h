#pragma once
#include <string>

// The picture size probe: reads a picture's width and height from the header of
// its file, without decoding the picture. Knows BMP, JPEG, placeable WMF, EMF,
// GIF, PNG, PSD and TIFF, chosen by the file name's extension (compared in lower
// case; ".jpeg" counts as ".jpg" and ".tiff" as ".tif").
//
// Returns true or throws EImagingError; the messages begin with the file name as
// given. Width and Height are not cleared first: a reader that finds no value for
// one of them leaves what the caller put there, and a 0 left in either is reported
// as the zero-size error. Only the header is read: one read of a few kilobytes for
// a normal file, whatever its size; a JPEG's segment walk reads on through a buffer
// that grows to a megabyte.
bool ReadPictureSize(const std::string& FileName, int& Width, int& Height);

// The readers behind ReadPictureSize, one per format; each opens the file itself.
// WMF gives the placeable header's bounding-box right and bottom in the
// metafile's own units; EMF the bounds' right and bottom plus one.
bool ReadBmpSize(const std::string& FileName, int& Width, int& Height);
bool ReadJpegSize(const std::string& FileName, int& Width, int& Height);
bool ReadWmfSize(const std::string& FileName, int& Width, int& Height);
bool ReadEmfSize(const std::string& FileName, int& Width, int& Height);
bool ReadGifSize(const std::string& FileName, int& Width, int& Height);
bool ReadPngSize(const std::string& FileName, int& Width, int& Height);
bool ReadPsdSize(const std::string& FileName, int& Width, int& Height);
bool ReadTiffSize(const std::string& FileName, int& Width, int& Height);
