#pragma once
// What the fuzz targets share: the readers take file names, so each input is
// written to a file in a folder of the process's own (on tmpfs where there is
// one, so a write costs memory speed), and Qt's messages are silenced.

#include <cstddef>
#include <cstdint>
#include <string>

// The process's folder, made at the first call and removed at exit.
const std::string& FuzzFolder();

// Writes the bytes to FuzzFolder()/name, replacing what was there, and returns its path.
std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// Drops Qt's warnings: one per input would cost more than the input itself.
void SilenceQtMessages();
