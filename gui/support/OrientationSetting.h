#pragma once
// Whether pictures open upright by their orientation tag, as remembered in the settings
// file: the line "FollowOrientation=True" or "FollowOrientation=False". No such line, or
// any other value, is the default: upright.

#include "imaging/ExifOrientation.h"

class TKWIniFile;

TOrientationRule ReadOrientationRule(const TKWIniFile& settings);
void WriteOrientationRule(TKWIniFile& settings, TOrientationRule rule);

// The rule the program's settings file holds, read without making or changing anything:
// what the command line follows, as the window does.
TOrientationRule ProgramOrientationRule();
