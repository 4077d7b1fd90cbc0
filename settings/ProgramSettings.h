#pragma once
// The program's own settings that the window and the command line both follow, as the
// settings file keeps them:
//   FollowOrientation=True|False    whether pictures open upright by their orientation
//                                   tag; no such line, or any other value: upright
//   SizePresets=name:WxH;...        the sizes saved by name (core/SizePresets.h)
//   ExportOptions1.<choice>         the encoder's choices of the save dialogs
// The window reads and writes them in its own open settings file; the command line reads
// the running program's file as the window last wrote it.

#include "core/SizePresets.h"
#include "imaging/ExifOrientation.h"

#include <span>
#include <vector>

class TExportSettings;
class TKWIniFile;

TOrientationRule ReadOrientationRule(const TKWIniFile& settings);
void WriteOrientationRule(TKWIniFile& settings, TOrientationRule rule);

// Entries that do not read whole are left out (see ReadSavedSizes of a text).
std::vector<TSizePreset> ReadSavedSizes(const TKWIniFile& settings);
void WriteSavedSizes(TKWIniFile& settings, std::span<const TSizePreset> sizes);

// Registers the encoder's choices with the settings file: its next load fills them, and
// its save writes them.
void AddExportChoices(TKWIniFile& settings, TExportSettings& choices);

// What the command line follows.
struct TProgramSettings {
    TOrientationRule Orientation = TOrientationRule::Upright;
    std::vector<TSizePreset> SavedSizes;
};

// The running program's settings, read without making its folder or changing anything
// on disk; the defaults when the file is missing, not a regular file or unreadable.
TProgramSettings ReadProgramSettings();
