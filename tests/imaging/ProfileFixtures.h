#pragma once
// Colour profiles for the tests: real ones (colord-data's Adobe RGB, Qt's Display P3),
// and broken ones made from them; JPEG APP2 chunks written by hand.
#include <QByteArray>
#include <QImage>

#include <vector>

QByteArray AdobeRgbProfile(); // /usr/share/color/icc/colord/AdobeRGB1998.icc
QByteArray DisplayP3Profile();
// An RGB profile whose header is sound but whose primaries Qt cannot find (the red
// colorant tag renamed): Qt keeps its bytes in an invalid colour space.
QByteArray UnreadableRgbProfile();
// Adobe RGB's bytes with the header's colour space set to grey.
QByteArray GrayHeaderProfile();

// One APP2 chunk of an ICC profile: its sequence number, the count it claims, its bytes.
struct TIccChunk {
    int Sequence;
    int Count;
    QByteArray Data;
};

// The chunks a profile is split into, `size` bytes each, numbered 1 .. n of n.
std::vector<TIccChunk> IccChunks(const QByteArray& profile, int size = 65519);

// The JPEG with APP2 ICC_PROFILE segments for the chunks, right after its SOI marker.
QByteArray WithIccChunks(const QByteArray& jpeg, const std::vector<TIccChunk>& chunks);

// A picture with every colour and a ramp in it, as an RGB32 image.
QImage ColourfulImage(int width, int height);

// The image without its colour space: QImage's == compares colour spaces too, and the
// tests compare pixels.
QImage Untagged(QImage image);
