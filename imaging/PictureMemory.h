#pragma once
#include <QImage>

// A new QImage::Format_RGB32 picture of the given size, uninitialised, or a null image
// when the memory cannot be had. Pictures of 8 MB or more get a memory mapping of their
// own, marked for huge pages where the kernel offers them on request: filling it then
// touches a few dozen 2 MB pages instead of tens of thousands of 4 kB pages, which saves
// a noticeable part of a large decode. The mapping goes when the last QImage sharing it
// does. Smaller pictures come from Qt's own allocation.
QImage NewPictureImage(int width, int height);
