#pragma once
#include <string>

class TPictureFile;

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

// ReadPictureSize of a file already open (see TPictureFile), named by File.Name().
bool ReadPictureSize(const TPictureFile& File, int& Width, int& Height);

// The JPEG reader of ReadPictureSize with its check for a zero size, whatever the
// file's name: what every decode of a JPEG asks first, so that the window, the command
// line and the launcher's quick cut take and refuse the same files.
void ReadJpegPictureSize(const TPictureFile& File, int& Width, int& Height);

// The readers behind ReadPictureSize, one per format, over an open file.
// WMF gives the placeable header's bounding-box right and bottom in the
// metafile's own units; EMF the bounds' right and bottom plus one.
bool ReadBmpSize(const TPictureFile& File, int& Width, int& Height);
bool ReadJpegSize(const TPictureFile& File, int& Width, int& Height);
bool ReadWmfSize(const TPictureFile& File, int& Width, int& Height);
bool ReadEmfSize(const TPictureFile& File, int& Width, int& Height);
bool ReadGifSize(const TPictureFile& File, int& Width, int& Height);
bool ReadPngSize(const TPictureFile& File, int& Width, int& Height);
bool ReadPsdSize(const TPictureFile& File, int& Width, int& Height);
bool ReadTiffSize(const TPictureFile& File, int& Width, int& Height);
