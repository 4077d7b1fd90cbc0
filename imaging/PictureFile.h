#pragma once
// A picture file opened once, for everything that reads it: the size probe, the JPEG
// decoder and Qt's readers all read this one descriptor, so a file replaced while it is
// read is one picture to all of them, and no reader opens the path again.

#include <cstddef>
#include <cstdint>
#include <string>

class TPictureFile {
public:
    // Opens the file without waiting (a FIFO or a device never blocks the open) and
    // refuses, before reading a byte, anything but a regular file. Throws EImagingError
    // with CannotOpenFileText: the system's reason, EISDIR's for a folder, or
    // "通常のファイルではありません" for a FIFO, a device or a socket.
    explicit TPictureFile(std::string fileName);
    ~TPictureFile();
    TPictureFile(const TPictureFile&) = delete;
    TPictureFile& operator=(const TPictureFile&) = delete;

    // The name as given (the file system's bytes), for messages.
    const std::string& Name() const noexcept { return FName; }
    // The descriptor, for readers that take one (QFile). ReadAt never moves its offset;
    // a reader that does seeks back to the start first.
    int Handle() const noexcept { return FHandle; }
    // The file's size when it was opened.
    std::int64_t Size() const noexcept { return FSize; }

    // Copies up to count bytes from pos into out; returns how many the file held there
    // (fewer only at its end or on a read error).
    std::size_t ReadAt(std::int64_t pos, void* out, std::size_t count) const;

private:
    std::string FName;
    int FHandle = -1;
    std::int64_t FSize = 0;
};
